#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Clock.h"

namespace snowsling::fuzz
{

/// The process-wide set-up every harness shares, the fuzzing counterpart of the test fixtures:
/// the game's product names, a fake clock at a fixed instant, no console output and a private
/// data folder. A harness calls BeginInput() first in every LLVMFuzzerTestOneInput, so each input
/// starts from the same state and a crash replays from its input alone.
struct FuzzSession
{
    /// Resets every process-wide state (engine statics and the game's event channels), puts the
    /// clock back to its start and empties the data folder. Made on first use and removed at exit.
    static void BeginInput();
    /// As BeginInput but keeps the data folder: the process state a new run of the game finds.
    static void Restart();

    static engine::FakeClock& clock();
    static const std::filesystem::path& dataFolder();

    /// Runs `count` frames of `dt` seconds each, advancing the fake clock with them.
    static void Frames(int count, float dt = 1.0f / 60.0f);
};

/// The same float, bit for bit, with every NaN the same: what a value that round-trips must be.
inline bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

/// A property of the code under test failed: says which on stderr and aborts, which libFuzzer
/// reports as a crash and keeps the input.
[[noreturn]] inline void FailProperty(std::string_view property)
{
    std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(property.size()), property.data());
    std::abort();
}

}

/// Checks a property that must hold for every input; see FailProperty.
#define FUZZ_CHECK(condition)                                                                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ::snowsling::fuzz::FailProperty(#condition);                                                     \
    } while (false)
