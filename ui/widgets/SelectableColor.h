#pragma once

#include "engine/math/Color.h"

namespace snowsling
{

/// The face colours of a TweenButton per state: pressed, disabled, and normal for the rest.
struct SelectableColor
{
    engine::Color normal = engine::Color::white;
    engine::Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    engine::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

}
