#pragma once

namespace snowsling
{

/// The strength of a short vibration pulse.
enum class HapticType
{
    None = 0,
    Light = 1,
    Medium = 2,
    Heavy = 3
};

}
