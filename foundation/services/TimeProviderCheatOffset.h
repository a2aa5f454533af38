#pragma once

#include <string_view>

#include "engine/core/TimeSpan.h"

namespace snowsling
{

/// The developer menu's shift of the game's clock (see SystemTimeProvider). Read once from
/// OffsetTicksKey when made (its decimal 64-bit ticks; absent or not a number reads as zero);
/// SetOffset stores the new value at once.
class TimeProviderCheatOffset final
{
public:
    static constexpr std::string_view OffsetTicksKey = "TimeProviderCheatOffset_Ticks";

    TimeProviderCheatOffset();

    engine::TimeSpan Offset() const { return _offset; }
    void SetOffset(engine::TimeSpan offset);

private:
    engine::TimeSpan _offset;
};

}
