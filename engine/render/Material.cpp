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

bool Material::HasProperty(std::string_view name) const { return _properties.Has(Shader::PropertyToID(name)); }

bool Material::HasFloat(std::string_view name) const
{
    const auto* v = _properties.Find(Shader::PropertyToID(name));
    return v != nullptr && (std::holds_alternative<float>(*v) || std::holds_alternative<int>(*v));
}

bool Material::HasColor(std::string_view name) const
{
    const auto* v = _properties.Find(Shader::PropertyToID(name));
    return v != nullptr && (std::holds_alternative<Color>(*v) || std::holds_alternative<Vector4>(*v));
}

void Material::SetFloat(std::string_view name, float value) { _properties.Set(Shader::PropertyToID(name), name, value); }
void Material::SetInt(std::string_view name, int value) { _properties.Set(Shader::PropertyToID(name), name, value); }
void Material::SetColor(std::string_view name, const Color& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void Material::SetVector(std::string_view name, const Vector4& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void Material::SetMatrix(std::string_view name, const Matrix4x4& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value)
{
    _properties.Set(Shader::PropertyToID(name), name, std::move(value));
}

float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
int Material::GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
Matrix4x4 Material::GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const
{
    return GetTexture(Shader::PropertyToID(name));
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
