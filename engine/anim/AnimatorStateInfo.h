#pragma once

#include <string_view>

namespace engine
{

/// A snapshot of one layer's current or next state. A default-constructed info (all zero)
/// stands for "no state": no controller, or no next state outside a transition.
struct AnimatorStateInfo
{
    int shortNameHash = 0;
    /// Hash of "<layer name>.<state name>".
    int fullPathHash = 0;
    /// Unbounded: 2.5 is half-way through the third loop (or past the end of a one-shot).
    float normalizedTime = 0.0f;
    /// Seconds of the state's clip at speed 1.
    float length = 0.0f;
    /// The state's own speed.
    float speed = 0.0f;
    /// The value of the state's speed parameter, 1 without one.
    float speedMultiplier = 0.0f;
    bool loop = false;

    /// True for the state's short name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const;
};

}
