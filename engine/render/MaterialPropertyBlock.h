#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderPropertySet.h"
#include "engine/render/Texture.h"

namespace engine
{

/// Per-renderer overrides of material values that leave the materials shared. A value type:
/// Renderer::SetPropertyBlock copies it in, GetPropertyBlock copies it out.
class MaterialPropertyBlock
{
public:
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { _properties.Set(id, {}, value); }
    void SetInt(std::string_view name, int value);
    void SetInt(int id, int value) { _properties.Set(id, {}, value); }
    void SetColor(std::string_view name, const Color& value);
    void SetColor(int id, const Color& value) { _properties.Set(id, {}, value); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int id, const Vector4& value) { _properties.Set(id, {}, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    void SetTexture(int id, std::shared_ptr<Texture> value) { _properties.Set(id, {}, std::move(value)); }

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return _properties.Has(id); }
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const { return _properties.GetFloat(id); }
    int GetInt(std::string_view name) const;
    int GetInt(int id) const { return _properties.GetInt(id); }
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const { return _properties.GetColor(id); }
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const { return _properties.GetVector(id); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(int id) const { return _properties.GetTexture(id); }

    void Clear() { _properties.Clear(); }
    bool isEmpty() const { return _properties.empty(); }
    const ShaderPropertySet& properties() const { return _properties; }

private:
    ShaderPropertySet _properties;
};

}
