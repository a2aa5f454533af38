#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "events/Events.h"

namespace snowsling::tests
{

/// Records every delivery of every event type of the catalogue, one text line each,
/// so tests can assert which events came and in which order.
///
/// Registers a handler taking the event for each type when constructed and
/// deregisters them all when destroyed. Its handlers are registered when it is
/// built, so they run after the handlers taking the event that were registered
/// earlier and before every parameterless handler of the same type.
///
/// Line format: the type name, then ` name=value` for every field in declaration order
/// (an event without fields is its name alone):
///   GameStateChangedEvent state=Play previousState=Slingshot cut=false finish=false
/// - flags: `true` / `false`; integers: decimal; floats: the shortest text that reads
///   back to the same float (`0`, `0.5`, `-3`, `1e+20`);
/// - enumerations: the value's name (`Menu`, `New`, `Active`, `TripleIt`);
/// - strings: in double quotes, unescaped (`reason="slingshot_launch"`, `displayName=""`);
/// - vectors: `(x,y)` / `(x,y,z)` with floats as above;
/// - non-owning pointers: `set` or `null`;
/// - SerializableGuid: `{_a,_b,_c,_d}` in decimal;
/// - durations and dates (Ticks): the tick count;
/// - shared records (RunInfo, quest records): `null`, or `{Name=value,...}` with the
///   record's fields in order, comma-separated, values as above; RewardData likewise.
class EventRecorder
{
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// Every line recorded since construction or the last Clear(), in delivery order.
    const std::vector<std::string>& lines() const { return _lines; }
    void Clear() { _lines.clear(); }
    /// Lines of one event type (their first word is `typeName`).
    std::size_t Count(std::string_view typeName) const;
    /// Whether some recorded line equals `line` exactly.
    bool Contains(std::string_view line) const;

    /// The line that a delivery of `event` records.
    template <typename T>
    static std::string Format(const T& event);

private:
    template <typename T>
    void Record(const T& event);
    template <typename... T>
    void RegisterAll(EventTypeList<T...>);
    template <typename... T>
    void DeregisterAll(EventTypeList<T...>);

    std::vector<std::string> _lines;
};

}
