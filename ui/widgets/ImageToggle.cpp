/*
 * Keeps an on/off flag and shows one of two objects to match it; an empty slot is skipped.
 */
#include "ui/widgets/ImageToggle.h"

#include "engine/core/GameObject.h"

namespace snowsling
{

void ImageToggle::SetActive(bool value)
{
    _isActive = value;
    if (engine::GameObject* on = _gameObjects[0].TryGet())
        on->SetActive(value);
    if (engine::GameObject* off = _gameObjects[1].TryGet())
        off->SetActive(!value);
}

void ImageToggle::Toggle()
{
    SetActive(!_isActive);
}

}
