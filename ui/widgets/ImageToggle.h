#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine
{
class GameObject;
}

namespace snowsling
{

/// A two-picture switch: the first object shows while on, the second while off.
class ImageToggle : public engine::Behaviour
{
public:
    void SetActive(bool value);
    void Toggle();
    bool isActive() const { return _isActive; }

    // Editor data: the object shown when on, then the one shown when off.
    std::array<engine::Ref<engine::GameObject>, 2> _gameObjects;

private:
    bool _isActive = false;
};

}
