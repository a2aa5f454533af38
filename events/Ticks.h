#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <ratio>

namespace snowsling
{

/// A signed count of 100-nanosecond ticks, the unit of engine::TimeSpan and
/// engine::DateTime. Events carry durations and dates as this standard type because
/// events/ depends on nothing but engine/math: `engine::TimeSpan(ticks.count())` and
/// `engine::DateTime(ticks.count(), kind)` turn them back.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

namespace detail
{

/// A Ticks value itself, or anything with `Ticks()` returning the tick count (as
/// engine::TimeSpan and engine::DateTime have).
template <typename T>
requires std::constructible_from<Ticks, const T&> || requires(const T& value)
{
    {
        value.Ticks()
        } -> std::convertible_to<std::int64_t>;
}
Ticks ToTicks(const T& value)
{
    if constexpr (std::constructible_from<Ticks, const T&>)
        return Ticks(value);
    else
        return Ticks(static_cast<std::int64_t>(value.Ticks()));
}

}

}
