/*
 * Maps property names to IDs through Shader::PropertyToID and passes the work on to the ID-keyed
 * store in _properties. The setters hand over the name along with the ID, while HasProperty and
 * the getters look up by ID alone. The name is converted anew on each call, so code that reads the
 * same property often can convert once and use the ID overloads of the getters.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace engine
{

void MaterialPropertyBlock::SetFloat(std::string_view name, float value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void MaterialPropertyBlock::SetInt(std::string_view name, int value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value)
{
    _properties.Set(Shader::PropertyToID(name), name, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> value)
{
    // Taken by value and moved on, so a caller passing its own pointer keeps it.
    _properties.Set(Shader::PropertyToID(name), name, std::move(value));
}

bool MaterialPropertyBlock::HasProperty(std::string_view name) const
{
    return _properties.Has(Shader::PropertyToID(name));
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
int MaterialPropertyBlock::GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
Color MaterialPropertyBlock::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const
{
    return GetTexture(Shader::PropertyToID(name));
}

}
