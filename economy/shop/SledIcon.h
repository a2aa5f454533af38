#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"

namespace snowsling
{

/// On a car template: the car's icon (a sprite id in engine::Sprites), which the level progress
/// bar shows as its head.
class SledIcon : public engine::Component
{
public:
    const std::string& Icon() const { return _icon; }
    void SetIcon(std::string sprite) { _icon = std::move(sprite); }

private:
    std::string _icon;
};

}
