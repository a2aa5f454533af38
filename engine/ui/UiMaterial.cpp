/*
 * Keeps named floats in an ordered map, where setting a name again overwrites its value.
 */
#include "engine/ui/UiMaterial.h"

namespace engine
{

void UiMaterial::SetFloat(std::string_view property, float value)
{
    // The transparent comparator takes the string_view as it is; a std::string is built only for a
    // new name.
    auto it = _floats.find(property);
    if (it == _floats.end())
        _floats.emplace(std::string(property), value);
    else
        it->second = value;
}

float UiMaterial::GetFloat(std::string_view property) const
{
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

bool UiMaterial::HasProperty(std::string_view property) const
{
    return _floats.find(property) != _floats.end();
}

}
