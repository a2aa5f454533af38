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
#include "engine/render/ShaderProperties.h"

namespace engine
{

/// A shader name with the property values and keywords it is drawn with. A plain value
/// shared through std::shared_ptr by renderers; copying makes an independent instance
/// (that is what Renderer::material() does on first access).
///
/// There are no shader definitions here: a property exists once a value was set, so scene
/// builders set every property their shader declares. `color` is the "_Color" property,
/// `mainTexture` "_MainTex"; shaders that use "_BaseColor" are written by name.
class Material : public ShaderProperties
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

    using ShaderProperties::SetColor;

    bool HasFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const;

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

private:
    std::string _name;
    std::string _shaderName = "Standard";
    std::set<std::string, std::less<>> _keywords;
    int _renderQueue = kDefaultRenderQueue;
};

}
