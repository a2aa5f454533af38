#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderPropertySet.h"
#include "engine/render/Texture.h"

namespace engine
{

/// A shader name with the property values and keywords it is drawn with. A plain value
/// shared through std::shared_ptr by renderers; copying makes an independent instance
/// (that is what Renderer::material() does on first access).
///
/// There are no shader definitions here: a property exists once a value was set, so scene
/// builders set every property their shader declares. `color` is the "_Color" property,
/// `mainTexture` "_MainTex"; shaders that use "_BaseColor" are written by name.
class Material
{
public:
    static constexpr int kDefaultRenderQueue = 2000;

    Material() = default;
    explicit Material(std::string shaderName) : _shaderName(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& shaderName() const { return _shaderName; }
    void SetShaderName(std::string shaderName) { _shaderName = std::move(shaderName); }

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return _properties.Has(id); }
    bool HasFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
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
    void SetTexture(int id, std::shared_ptr<Texture> value) { _properties.Set(id, {}, std::move(value)); }

    /// Zero values for a missing property (see ShaderPropertySet for kind conversions).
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

    /// "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    /// "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }
    /// The offset and scale of a texture property, kept as "<name>_ST" (scale xy, offset zw).
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);

    void EnableKeyword(std::string_view keyword) { _keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.contains(keyword); }
    std::vector<std::string> shaderKeywords() const { return {_keywords.begin(), _keywords.end()}; }

    int renderQueue() const { return _renderQueue; }
    void SetRenderQueue(int value) { _renderQueue = value; }

    /// Takes the other material's shader, properties, keywords and queue; keeps this name.
    void CopyPropertiesFromMaterial(const Material& other);

    const ShaderPropertySet& properties() const { return _properties; }

private:
    std::string _name;
    std::string _shaderName = "Standard";
    ShaderPropertySet _properties;
    std::set<std::string, std::less<>> _keywords;
    int _renderQueue = kDefaultRenderQueue;
};

}
