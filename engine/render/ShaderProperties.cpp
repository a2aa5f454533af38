/*
 * Holds the overloads that take a property name. Each hashes the name with Shader::PropertyToID,
 * so a value written by name can be read by id and the reverse. Shader.h is included here and not
 * in the header, which keeps users of the header independent of it.
 */
#include "engine/render/ShaderProperties.h"

#include "engine/render/Shader.h"

namespace engine
{

bool ShaderProperties::HasProperty(std::string_view name) const
{
    return _properties.Has(Shader::PropertyToID(name));
}

// The name goes along with the id so that the entry records it, which the overload by id cannot
// do.
void ShaderProperties::SetFloat(std::string_view name, float value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void ShaderProperties::SetInt(std::string_view name, int value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void ShaderProperties::SetColor(std::string_view name, const Color& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void ShaderProperties::SetVector(std::string_view name, const Vector4& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void ShaderProperties::SetMatrix(std::string_view name, const Matrix4x4& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void ShaderProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> value)
{
    _properties.Set(Shader::PropertyToID(name), name, std::move(value));
}

// Forwards to the overload by id, so missing values and kind conversions behave the same either
// way.
float ShaderProperties::GetFloat(std::string_view name) const
{
    return GetFloat(Shader::PropertyToID(name));
}
int ShaderProperties::GetInt(std::string_view name) const
{
    return GetInt(Shader::PropertyToID(name));
}
Color ShaderProperties::GetColor(std::string_view name) const
{
    return GetColor(Shader::PropertyToID(name));
}
Vector4 ShaderProperties::GetVector(std::string_view name) const
{
    return GetVector(Shader::PropertyToID(name));
}
Matrix4x4 ShaderProperties::GetMatrix(std::string_view name) const
{
    return GetMatrix(Shader::PropertyToID(name));
}
std::shared_ptr<Texture> ShaderProperties::GetTexture(std::string_view name) const
{
    return GetTexture(Shader::PropertyToID(name));
}

}
