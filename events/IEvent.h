#pragma once

#include <concepts>
#include <type_traits>

namespace snowsling
{

/// Empty marker that every event record derives from (publicly). It has no virtual
/// members, so records stay plain values: an aggregate deriving from it still gets
/// the all-zero value from `T{}`.
struct IEvent
{
};

/// What the bus accepts as an event type: a copyable value record deriving from IEvent.
/// The bus never reads an event's fields.
template <typename T>
concept EventRecord =
    std::is_class_v<T> && std::derived_from<T, IEvent> && std::copy_constructible<T> && !std::is_const_v<T> &&
    !std::is_volatile_v<T>;

}
