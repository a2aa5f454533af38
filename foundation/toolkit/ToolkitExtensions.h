#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"

namespace snowsling::toolkit
{

/// Layer-mask, random and enumeration helpers of the general toolkit.
class Extensions
{
public:
    Extensions() = delete;

    /// The mask's bit for `layer` (shift taken modulo 32), read as a signed 32-bit value, is
    /// greater than 0. So layer 31 (the sign bit) never counts as included, even in a mask of
    /// every layer; callers that need layer 31 test the bit instead.
    static bool Includes(engine::LayerMask mask, int layer);
    /// The same value is less than 1: layer 31 always counts as excluded.
    static bool Excludes(engine::LayerMask mask, int layer);

    /// Uniform between range.x and range.y, both ends included (engine::Random).
    static float GetRandomWithinRange(engine::Vector2 range);
    /// Uniform from range.x included to range.y excluded (engine::Random); range.x when equal.
    static int GetRandomWithinRange(engine::Vector2Int range);

    /// The member after `value` when `members` are ordered by their values read as unsigned
    /// (so negative values come last); the last wraps to the first, and a value that is not a
    /// member gives the first. C++ cannot list an enumeration's members, so the caller passes
    /// them (in any order). Empty `members` give `value` back.
    template <class E>
    requires std::is_enum_v<E>
    static E Next(E value, std::span<const E> members)
    {
        if (members.empty())
            return value;
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<E>>;
        std::vector<E> ordered(members.begin(), members.end());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](E a, E b) { return static_cast<Unsigned>(a) < static_cast<Unsigned>(b); });
        const auto found = std::find(ordered.begin(), ordered.end(), value);
        if (found == ordered.end() || found + 1 == ordered.end())
            return ordered.front();
        return *(found + 1);
    }

    template <class E, std::size_t N>
    requires std::is_enum_v<E>
    static E Next(E value, const std::array<E, N>& members)
    {
        return Next(value, std::span<const E>(members));
    }
};

}
