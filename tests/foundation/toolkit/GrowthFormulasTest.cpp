/*
 * Compares the growth curves and the number shortening in Extensions with values worked out by
 * hand. Levels count from 1, so the formulas work on n = level − 1, split into whole cycles q and
 * a rest r by truncating division. That explains the results for level 0 and below. Tests that
 * record the log or change the device culture run on the game fixture, while the purely arithmetic
 * ones need no set-up.
 */
#include <climits>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundation/storage/PrefsInt.h"
#include "foundation/toolkit/Extensions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

class GrowthFormulasTest : public GameTest
{
};

TEST(ExtensionsTest, CubicGrowthDoublesEveryFiveLevelsAndAddsTenthsBetween)
{
    // The value is 2^q × (1 + 0.1 × r) with cycles of five. Level 8 has n 7, so q 1 and r 2 give 2
    // × 1.2 = 2.4. Level 0 has n −1, so q 0 and r −1 give 0.9. The array index is the level
    // itself.
    const float expected[] = {0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 2.0f, 2.2f, 2.4f,
                              2.6f, 2.8f, 4.0f, 4.4f, 4.8f, 5.2f, 5.6f, 8.0f};
    for (int level = 0; level <= 16; ++level)
        EXPECT_FLOAT_EQ(Extensions::CalculateCubicGrowth(level), expected[level]) << "level " << level;

    // The cycle boundaries are exact powers of two, and negative levels halve (truncated division).
    EXPECT_EQ(Extensions::CalculateCubicGrowth(11), 4.0f);
    // Level −4 has n −5: q −1, r 0, so exactly 0.5. Level −5 has q −1, r −1: 0.5 × 0.9 = 0.45.
    // Level −3 still has q 0, with r −4: 0.6.
    EXPECT_EQ(Extensions::CalculateCubicGrowth(-4), 0.5f);
    EXPECT_FLOAT_EQ(Extensions::CalculateCubicGrowth(-5), 0.45f);
    EXPECT_FLOAT_EQ(Extensions::CalculateCubicGrowth(-3), 0.6f);
}

TEST(ExtensionsTest, PartedLinearGrowthAddsOneBasePerCycleAndFractionsWithin)
{
    struct Case
    {
        int level;
        int parts;
        float expected; // base 10, substep multiplier 2
    };
    // The value is base × (q + r / parts × multiplier). Level 8 with parts 4 has q 1 and r 3, so
    // 10 × (1 + 0.75 × 2) = 25. Level 9 starts the next cycle at 10 × 2 = 20, so a multiplier
    // above 1 makes the curve drop at the boundary.
    const Case cases[] = {
        {1, 1, 0.0f},    {1, 4, 0.0f},  {1, 7, 0.0f}, // level 1 is 0 for any cycle size
        {5, 4, 10.0f},   {6, 4, 15.0f}, {8, 4, 25.0f},  {9, 4, 20.0f},
        {-2, 4, -15.0f}, // n -3: q 0, r -3 (truncated, not floored)
        {6, -4, -15.0f}, // q -1, r 1, fraction -0.25
        {1, 0, 0.0f},    {5, 0, 0.0f},  {100, 0, 0.0f}, {-3, 0, 0.0f}, // a cycle of 0 gives 0
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Extensions::CalculatePartedLinearGrowth(c.level, 10.0f, c.parts, 2.0f), c.expected)
            << "level " << c.level << ", parts " << c.parts;

    // With parts 4, level 6 is base × (1 + 0.25 × multiplier) for any base and multiplier.
    EXPECT_FLOAT_EQ(Extensions::CalculatePartedLinearGrowth(6, 3.0f, 4, 0.6f), 3.0f * (1.0f + 0.25f * 0.6f));
}

TEST(ExtensionsTest, LinearGrowthWithDegradation)
{
    struct Case
    {
        int i;
        float b;
        float growthRate;
        float degradationFactor;
        float expected;
    };
    // The value is b + i × growthRate × degradationFactor^i. For i 2 that is 1 + 2 × 3 × 0.25 =
    // 2.5. For i −1 the power turns 0.5 into 2, giving −2.
    const Case cases[] = {
        {0, 4.0f, 3.0f, 0.5f, 4.0f},   {2, 1.0f, 3.0f, 0.5f, 2.5f},   {3, 0.0f, 1.0f, 0.9f, 2.187f},
        {10, 1.0f, 1.0f, 1.0f, 11.0f}, {-1, 0.0f, 1.0f, 0.5f, -2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Extensions::LinearGrowthWithDegradation(c.i, c.b, c.growthRate, c.degradationFactor),
                        c.expected)
            << "i " << c.i;
}

TEST(ExtensionsTest, LinearAndGeometricGrowthRoundHalfToEvenAndSnapToFives)
{
    struct Case
    {
        int level;
        float baseValue;
        float growthFactor;
        bool round;
        int linear;
        int geometric;
    };
    // At level 1 both formulas return the base value, so those rows test the rounding alone. With
    // round set the result is a multiple of five, otherwise just the nearest integer.
    const Case cases[] = {
        // A raw 12.5: 12.5 / 5 = 2.5 rounds to the even 2, so 10; unsnapped 12.5 rounds to 12.
        {1, 12.5f, 3.0f, true, 10, 10},
        {1, 12.5f, 3.0f, false, 12, 12},
        {1, 17.5f, 3.0f, true, 20, 20},
        {1, 13.5f, 3.0f, false, 14, 14},
        {1, 13.0f, 3.0f, true, 15, 15},
        {1, -2.5f, 3.0f, false, -2, -2},
        // linear 10 + 2 × 2.5 = 15; geometric 2.5² × 10 = 62.5 -> 62, snapped 12.5 -> 12 -> 60
        {3, 10.0f, 2.5f, false, 15, 62},
        {3, 10.0f, 2.5f, true, 15, 60},
        // linear 10 + 1.5 = 11.5 -> 12; geometric 1.5² × 10 = 22.5 -> 22, snapped 4.5 -> 4 -> 20
        {2, 10.0f, 1.5f, false, 12, 15},
        {3, 10.0f, 1.5f, false, 13, 22},
        {3, 10.0f, 1.5f, true, 15, 20},
        // level 0: linear 10 − 2 = 8; geometric 10 / 2 = 5
        {0, 10.0f, 2.0f, false, 8, 5},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Extensions::CalculateLinearGrowth(c.level, c.baseValue, c.growthFactor, c.round), c.linear)
            << "level " << c.level << ", base " << c.baseValue << ", round " << c.round;
        EXPECT_EQ(Extensions::GeometricProgression(c.level, c.baseValue, c.growthFactor, c.round),
                  c.geometric)
            << "level " << c.level << ", base " << c.baseValue << ", round " << c.round;
    }
}

TEST(ExtensionsTest, ExtremeInputsStayDefined)
{
    // Beyond the int range the results saturate instead of being undefined.
    EXPECT_EQ(Extensions::GeometricProgression(100, 10.0f, 2.0f, false), INT_MAX);
    EXPECT_EQ(Extensions::CalculateLinearGrowth(1, -1e20f, 0.0f, true), INT_MIN);
    // n = INT_MIN and parts −1: the quotient wraps to INT_MIN instead of trapping.
    EXPECT_FLOAT_EQ(Extensions::CalculatePartedLinearGrowth(INT_MIN + 1, 1.0f, -1, 1.0f), -2147483648.0f);
    EXPECT_FLOAT_EQ(Extensions::CalculatePartedHybridGrowth(INT_MIN + 1, 1.0f, 1.0f, -1), 0.0f);
    // INT_MIN − 1 wraps to INT_MAX, so the power of two overflows to infinity. One level higher, n
    // is INT_MIN itself and the power underflows to 0.
    EXPECT_EQ(Extensions::CalculateCubicGrowth(INT_MIN), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Extensions::CalculateCubicGrowth(INT_MIN + 1), 0.0f);
}

TEST_F(GrowthFormulasTest, PartedHybridGrowth)
{
    struct Case
    {
        int level;
        float growthFactor;
        int parts;
        float expected; // base 10
    };
    // Here q and r come from n and parts, p0 is base × factor^(q − 1) and p1 is base × factor^q,
    // both rounded to whole numbers. The result is t × (p0 + s × (p1 − p0)), where s is r / 10 and
    // t is n / 10 capped at 1. Level 7 has n 6, so t is 0.6 and the result 0.6 × 20 = 12.
    const Case cases[] = {
        {1, 2.0f, 3, 0.0f}, // t = 0
        {7, 2.0f, 3, 12.0f}, // q 2: p0 20, p1 40, s 0, t 0.6
        {9, 2.0f, 3, 19.2f}, // s 0.2, t 0.8: 0.8 × (20 + 0.2 × 20)
        {15, 2.0f, 3, 96.0f}, // q 4: p0 80, p1 160, s 0.2, t 1
        {11, 1.5f, 2, 51.0f}, // q 5: p0 50.625 -> 51, p1 75.9375 -> 76, s 0
        {12, 1.5f, 2, 53.5f}, // s 0.1: 51 + 0.1 × 25
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Extensions::CalculatePartedHybridGrowth(c.level, 10.0f, c.growthFactor, c.parts),
                        c.expected)
            << "level " << c.level;

    engine::LogRecorder log;
    // The value alone would look like the ordinary 0 of level 1, so the warning is what tells a
    // caller that the cycle length was 0.
    EXPECT_EQ(Extensions::CalculatePartedHybridGrowth(9, 10.0f, 2.0f, 0), 0.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "CalculatePartedHybridGrowth: parts is 0, so the growth is 0"));
}

TEST(ExtensionsTest, GrowthStepsEveryFiveLevels)
{
    struct Case
    {
        int level;
        float expected; // base 10, factor 2: a step is 20
    };
    // Growth here adds steps instead of doubling: step × (q + 1), plus a tenth of a step for each
    // level into the cycle. Level 7 has q 1 and r 1, so 40 + 2 = 42.
    const Case cases[] = {
        {1, 20.0f}, {2, 22.0f}, {5, 28.0f},
        {6, 40.0f}, {7, 42.0f}, {0, 20.0f}, // (−1) div 5 is 0 and the negative tenth clamps to 0
        {-5, 0.0f}, // a 0, s 0
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Extensions::CalculateGrowth(c.level, 10.0f, 2.0f), c.expected) << "level " << c.level;
}

TEST_F(GrowthFormulasTest, FormatIdleNumberShortensFromTenThousandInTheDeviceCulture)
{
    struct Case
    {
        int number;
        const char* invariant;
        const char* german;
    };
    // Shortening starts at 10000, and negative numbers are written out in full however large they
    // are. The unit is chosen before rounding, which is why 999999 becomes 1000K and not 1M.
    const Case cases[] = {
        {0, "0", "0"},
        {9999, "9999", "9999"},
        {-50000, "-50000", "-50000"},
        {INT_MIN, "-2147483648", "-2147483648"},
        {10000, "10K", "10K"},
        {12500, "12.5K", "12,5K"},
        {999999, "1000K", "1000K"}, // 999.999 rounds up in "0.#"
        {1000000, "1M", "1M"},
        {123456789, "123.5M", "123,5M"},
        {INT_MAX, "2.1B", "2,1B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::FormatIdleNumber(c.number), c.invariant) << c.number;

    // The device's culture decides, not the process's current formatting culture.
    engine::Application::SetDeviceCulture("de-DE");
    // The same rows run again after the switch, so a culture remembered from the first pass would
    // show up as a point where a comma belongs.
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::FormatIdleNumber(c.number), c.german) << c.number;

    auto coins = std::make_shared<PrefsInt>("coins", 12500);
    // The preference overload formats the value held at the time of the call, so the SetValue
    // below takes the same object under the threshold.
    EXPECT_EQ(Extensions::FormatIdleNumber(*coins), "12,5K");
    coins->SetValue(9999);
    EXPECT_EQ(Extensions::FormatIdleNumber(*coins), "9999");
}

}

}
