#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

namespace snowsling
{

/// A stream that is not the shape Nrbf reads, or a value it cannot write. The message names
/// what was wrong and where, fit for the log.
class NrbfError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The six saved fields of one timer as they travel in the stream.
struct NrbfTimerRecord
{
    std::string key;
    engine::DateTime startDateTime;
    float duration = 0.0f;
    engine::DateTime targetDateTime;
    bool isCompleted = false;
    bool isPaused = false;
};

/// An array of timer records; an empty optional is an empty (null) slot.
using NrbfTimerArray = std::vector<std::optional<NrbfTimerRecord>>;

/// The .NET binary serialisation format (MS-NRBF), for the one graph the game stores: a
/// single-dimension array of timer objects of class `kClassName` from library `kLibraryName`.
///
/// Stream layout written: the header (root 1, header -1, version 1.0); the library (id 2); the
/// array as a BinaryArray of that class (id 1) whose slots are member references to the
/// timers (ids 3...) or null records; then the timers, the first with its full member layout
/// and the rest pointing at it, each key in its own string record; the end record.
/// Dates are their 62-bit ticks with the kind in the top two bits (local = 2).
///
/// Reading accepts that shape only, with the freedoms the format gives writers: records in
/// any order behind references, objects inline in array slots, strings shared or placed later
/// behind member references, null runs, members in any order. Every count and length is
/// checked against the bytes left before anything is allocated; an array longer than the
/// bytes left is refused even when it would pack nulls. Anything else throws NrbfError.
struct Nrbf
{
    static constexpr std::string_view kClassName = "Snowsling.Timer";
    static constexpr std::string_view kLibraryName =
        "Snowsling, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    /// Throws NrbfError only for values the format cannot carry (a key of 2 GiB or more).
    static std::vector<std::uint8_t> WriteTimers(const NrbfTimerArray& timers);
    static NrbfTimerArray ReadTimers(std::span<const std::uint8_t> bytes);
};

}
