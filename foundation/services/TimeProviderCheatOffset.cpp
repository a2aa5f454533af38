/*
 * Keeps a clock offset in memory and mirrors it in local storage as decimal text, which only the
 * constructor reads back.
 */
#include "foundation/services/TimeProviderCheatOffset.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

std::int64_t ParseTicks(std::string_view text)
{
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, ticks);
    // The whole text must be one number that fits 64 bits: "600" gives 600, while "600x" gives 0.
    return error == std::errc() && stop == end ? ticks : 0;
}

}

TimeProviderCheatOffset::TimeProviderCheatOffset()
    : _offset(ParseTicks(LocalStorage::GetString(OffsetTicksKey)))
{
}

void TimeProviderCheatOffset::SetOffset(engine::TimeSpan offset)
{
    _offset = offset;
    LocalStorage::SetString(OffsetTicksKey, std::to_string(offset.Ticks()));
}

}
