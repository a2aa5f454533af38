/*
 * Answers typed property queries and packs each texture's scale and offset into one vector
 * property next to the texture's own. The setters for scale and offset read the other half first,
 * since the vector is always written whole.
 */
#include "engine/render/Material.h"

#include <string>

#include "engine/render/Shader.h"

namespace engine
{

namespace
{

std::string ScaleOffsetName(std::string_view name)
{
    std::string st(name);
    st += "_ST";
    return st;
}

}

bool Material::HasFloat(std::string_view name) const
{
    const auto* v = _properties.Find(Shader::PropertyToID(name));
    // A value stored as an int also counts as a float here; HasColor likewise accepts a Vector4.
    return v != nullptr && (std::holds_alternative<float>(*v) || std::holds_alternative<int>(*v));
}

bool Material::HasColor(std::string_view name) const
{
    const auto* v = _properties.Find(Shader::PropertyToID(name));
    return v != nullptr && (std::holds_alternative<Color>(*v) || std::holds_alternative<Vector4>(*v));
}

Vector2 Material::GetTextureOffset(std::string_view name) const
{
    const std::string st = ScaleOffsetName(name);
    if (!HasProperty(st))
        return Vector2(0.0f, 0.0f);
    const Vector4 v = GetVector(st);
    return {v.z, v.w};
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset)
{
    // Falls back to scale (1, 1) when nothing was stored. With scale (2, 2), setting offset (0.5,
    // 0) stores (2, 2, 0.5, 0).
    const Vector2 scale = GetTextureScale(name);
    SetVector(ScaleOffsetName(name), Vector4(scale.x, scale.y, offset.x, offset.y));
}

Vector2 Material::GetTextureScale(std::string_view name) const
{
    const std::string st = ScaleOffsetName(name);
    if (!HasProperty(st))
        return Vector2(1.0f, 1.0f);
    const Vector4 v = GetVector(st);
    return {v.x, v.y};
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale)
{
    const Vector2 offset = GetTextureOffset(name);
    SetVector(ScaleOffsetName(name), Vector4(scale.x, scale.y, offset.x, offset.y));
}

void Material::DisableKeyword(std::string_view keyword)
{
    // The set's transparent comparator lets find take a string_view without building a string; an
    // unknown keyword is ignored.
    if (auto it = _keywords.find(keyword); it != _keywords.end())
        _keywords.erase(it);
}

void Material::CopyPropertiesFromMaterial(const Material& other)
{
    _shaderName = other._shaderName;
    _properties = other._properties;
    _keywords = other._keywords;
    _renderQueue = other._renderQueue;
}

}
