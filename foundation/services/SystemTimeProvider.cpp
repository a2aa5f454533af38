/*
 * Adds the developer offset to the device's UTC clock in raw ticks and pins the sum to the
 * calendar's range before a DateTime is built from it. The offset object is held by reference and
 * read at each call, so a changed offset shows in the next UtcNow.
 */
#include "foundation/services/SystemTimeProvider.h"

#include <cstdint>

#include "engine/core/Clock.h"
#include "foundation/services/TimeProviderCheatOffset.h"

namespace snowsling
{

SystemTimeProvider::SystemTimeProvider(TimeProviderCheatOffset& timeProviderCheatOffset)
    : _timeProviderCheatOffset(timeProviderCheatOffset)
{
}

engine::DateTime SystemTimeProvider::UtcNow() const
{
    using engine::DateTime;
    // The stored offset is outside input: a wild value must not trip the calendar's range check.
    const std::int64_t now = engine::Clock::UtcNow().Ticks();
    std::int64_t shifted = 0;
    // On overflow the wrapped sum says nothing useful, so the sign of the offset tells which end
    // was passed.
    if (__builtin_add_overflow(now, _timeProviderCheatOffset.Offset().Ticks(), &shifted))
        shifted = _timeProviderCheatOffset.Offset().Ticks() < 0 ? DateTime::MinTicks : DateTime::MaxTicks;
    if (shifted < DateTime::MinTicks)
        shifted = DateTime::MinTicks;
    if (shifted > DateTime::MaxTicks)
        shifted = DateTime::MaxTicks;
    return DateTime(shifted, engine::DateTimeKind::Utc);
}

}
