/*
 * Wraps a ShaderPropertySet in typed setters and getters, each in one form by name and one by id.
 * The forms by id are inline and go straight to the set; the forms by name hash first. One id
 * holds one value of one kind, so setting a colour over a float replaces it.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderPropertySet.h"
#include "engine/render/Texture.h"

namespace engine
{

/// The named shader values shared by materials and property blocks: set and read by name or
/// by Shader::PropertyToID. Reads of a missing property give zero values (see
/// ShaderPropertySet for kind conversions).
class ShaderProperties
{
public:
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return _properties.Has(id); }

    void SetFloat(std::string_view name, float value);
    // The empty name tells the set to keep whatever name the entry already has.
    void SetFloat(int id, float value) { _properties.Set(id, {}, value); }
    void SetInt(std::string_view name, int value);
    void SetInt(int id, int value) { _properties.Set(id, {}, value); }
    void SetColor(std::string_view name, const Color& value);
    void SetColor(int id, const Color& value) { _properties.Set(id, {}, value); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int id, const Vector4& value) { _properties.Set(id, {}, value); }
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetMatrix(int id, const Matrix4x4& value) { _properties.Set(id, {}, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    // The pointer is taken by value and moved on, so the entry takes over this reference to the
    // texture.
    void SetTexture(int id, std::shared_ptr<Texture> value) { _properties.Set(id, {}, std::move(value)); }

    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const { return _properties.GetFloat(id); }
    int GetInt(std::string_view name) const;
    int GetInt(int id) const { return _properties.GetInt(id); }
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const { return _properties.GetColor(id); }
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const { return _properties.GetVector(id); }
    Matrix4x4 GetMatrix(std::string_view name) const;
    Matrix4x4 GetMatrix(int id) const { return _properties.GetMatrix(id); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(int id) const { return _properties.GetTexture(id); }

    // A reference to the live set: it follows later writes and lasts only as long as this object.
    const ShaderPropertySet& properties() const { return _properties; }

protected:
    // Protected so that derived classes can use operations with no public wrapper here, such as
    // Remove and Clear.
    ShaderPropertySet _properties;
};

}
