/*
 * Supplies one sample timer record, an array mixing records with empty entries, and a field by
 * field comparison. The array reuses the single record and both shared dates, so changing either
 * constant changes the samples built on it.
 */
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "foundation/saves/Nrbf.h"

namespace snowsling::tests
{

/// Timer records shared by the stream tests and the tests of the timers' save file.
inline const engine::DateTime kStart(0x0123456789ABCDEF, engine::DateTimeKind::Local);
inline const engine::DateTime kTarget(0x0FEDCBA987654321, engine::DateTimeKind::Local);

inline NrbfTimerRecord ChestRecord()
{
    return {"chest", kStart, 60.0f, kTarget, false, true};
}

inline void ExpectSameRecord(const NrbfTimerRecord& expected, const NrbfTimerRecord& actual)
{
    EXPECT_EQ(expected.key, actual.key);
    EXPECT_EQ(expected.startDateTime.Ticks(), actual.startDateTime.Ticks());
    EXPECT_EQ(expected.startDateTime.Kind(), actual.startDateTime.Kind());
    EXPECT_EQ(expected.duration, actual.duration);
    EXPECT_EQ(expected.targetDateTime.Ticks(), actual.targetDateTime.Ticks());
    EXPECT_EQ(expected.targetDateTime.Kind(), actual.targetDateTime.Kind());
    EXPECT_EQ(expected.isCompleted, actual.isCompleted);
    EXPECT_EQ(expected.isPaused, actual.isPaused);
}

inline NrbfTimerArray SeveralTimers()
{
    // The array ends up with 262 entries: four records, a lone empty entry, a run of 256 and a
    // closing pair. A run of 256 is one more than a one-byte count can hold, and the 300 character
    // key is too long for a length that fits in seven bits.
    NrbfTimerArray timers;
    timers.push_back(ChestRecord());
    timers.emplace_back();
    timers.push_back(NrbfTimerRecord{"сундук ❄", engine::DateTime(5, engine::DateTimeKind::Utc), -2.5f,
                                     engine::DateTime(7), true, false});
    timers.insert(timers.end(), 256, std::nullopt);
    timers.push_back(NrbfTimerRecord{std::string(300, 'k'), kTarget, 1e6f, kStart, true, true});
    timers.insert(timers.end(), 2, std::nullopt);
    return timers;
}

}
