/*
 * Pins down how the range types treat their two ends, how values map onto them, what random draws
 * can yield and how they are read from JSON. MinMax keeps its ends ordered and RangeLimited clamps
 * them when constructed, while Range stores them as given. Reading from JSON bypasses the ordering
 * and clamping, so an asset can hold a pair that the constructor would have changed.
 */
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "foundation/toolkit/GrowthFactor.h"
#include "foundation/toolkit/MinMax.h"
#include "foundation/toolkit/Range.h"
#include "foundation/toolkit/RangeLimited.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

class RangeTypesTest : public GameTest
{
};

TEST(MinMaxTest, ConstructorAndSettersKeepThePairOrdered)
{
    MinMax pair(3.0f, 1.0f);
    EXPECT_EQ(pair.min(), 1.0f);
    EXPECT_EQ(pair.max(), 3.0f);
    EXPECT_EQ(pair.average(), 2.0f);

    // The pair is 1 to 3 here. Setting 5 drops the old minimum 1 and sorts 5 against the maximum
    // 3, giving 3 to 5.
    pair.SetMin(5.0f); // above the maximum: the old maximum becomes the minimum
    EXPECT_EQ(pair.min(), 3.0f);
    EXPECT_EQ(pair.max(), 5.0f);

    pair.SetMin(4.0f);
    EXPECT_EQ(pair.min(), 4.0f);
    EXPECT_EQ(pair.max(), 5.0f);

    pair.SetMax(7.0f);
    EXPECT_EQ(pair.min(), 4.0f);
    EXPECT_EQ(pair.max(), 7.0f);

    // Not the mirror of SetMin: the old minimum 4 is lost instead of becoming the maximum, and
    // both ends are −1.
    pair.SetMax(-1.0f); // below the minimum: the minimum follows it down
    EXPECT_EQ(pair.min(), -1.0f);
    EXPECT_EQ(pair.max(), -1.0f);
}

TEST(RangeTest, Operations)
{
    const Range range(2.0f, 6.0f);
    struct Case
    {
        float value;
        bool inRange;
        float clamped;
        float normalized;
        float unclamped;
    };
    // Both ends count as inside. The unclamped form is (value − 2) / 4, so 1 gives −0.25 and 8
    // gives 1.5, where Normalize stops at 0 and 1.
    const Case cases[] = {
        {1.0f, false, 2.0f, 0.0f, -0.25f}, {2.0f, true, 2.0f, 0.0f, 0.0f},  {3.0f, true, 3.0f, 0.25f, 0.25f},
        {6.0f, true, 6.0f, 1.0f, 1.0f},    {8.0f, false, 6.0f, 1.0f, 1.5f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(range.IsInRange(c.value), c.inRange) << c.value;
        EXPECT_EQ(range.Clamp(c.value), c.clamped) << c.value;
        EXPECT_FLOAT_EQ(range.Normalize(c.value), c.normalized) << c.value;
        EXPECT_FLOAT_EQ(range.NormalizeUnclamped(c.value), c.unclamped) << c.value;
    }
    EXPECT_EQ(range.GetLinear(0.5f), 4.0f);
    EXPECT_EQ(range.GetLinear(2.0f), 10.0f); // not clamped
    EXPECT_EQ(range.GetLinear(-1.0f), -2.0f);
    EXPECT_EQ(range.Distance(), 4.0f);

    // An empty range: its own value normalises to 1, others to 0 or 1 by side.
    const Range point(3.0f, 3.0f);
    // The width is 0, so the usual division would be 0 / 0.
    EXPECT_EQ(point.Normalize(3.0f), 1.0f);
    EXPECT_EQ(point.Normalize(2.0f), 0.0f);
    EXPECT_EQ(point.Normalize(4.0f), 1.0f);

    // Stored as given: a reversed range keeps its order (and so contains nothing).
    const Range reversed(5.0f, 1.0f);
    EXPECT_EQ(reversed.min, 5.0f);
    EXPECT_EQ(reversed.max, 1.0f);
    EXPECT_FALSE(reversed.IsInRange(3.0f));
    EXPECT_EQ(reversed.Distance(), -4.0f);
}

TEST(RangeLimitedTest, ConstructorClampsIntoTheLimits)
{
    struct Case
    {
        float min, max, limitMin, limitMax;
        float storedMin, storedMax;
    };
    // The minimum is clamped to the limits, and the maximum to the span from the minimum argument
    // to limitMax. In the last row −5 becomes 0, but −4 already lies between −5 and 10 and stays,
    // so the stored range is reversed.
    const Case cases[] = {
        {-1.0f, 5.0f, 0.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 2.0f, 0.0f, 10.0f, 4.0f, 4.0f}, // max clamped up to the min argument
        {1.0f, 2.0f, 0.0f, 10.0f, 1.0f, 2.0f},
        {-5.0f, -4.0f, 0.0f, 10.0f, 0.0f, -4.0f}, // max's lower bound is the unclamped min
    };
    for (const Case& c : cases)
    {
        const RangeLimited range(c.min, c.max, c.limitMin, c.limitMax);
        EXPECT_EQ(range.min, c.storedMin) << c.min << ", " << c.max;
        EXPECT_EQ(range.max, c.storedMax) << c.min << ", " << c.max;
        EXPECT_EQ(range.limitMin, c.limitMin);
        EXPECT_EQ(range.limitMax, c.limitMax);
    }

    const RangeLimited range(-1.0f, 5.0f, 0.0f, 3.0f); // 0..3
    EXPECT_EQ(range.Clamp(4.0f), 3.0f);
    EXPECT_FALSE(range.IsInRange(-0.5f));
    EXPECT_FLOAT_EQ(range.Normalize(1.5f), 0.5f);
    // 0 + 2 × 3 = 6 lies beyond limitMax: the limits act on the stored ends, not on extrapolated
    // results.
    EXPECT_EQ(range.GetLinear(2.0f), 6.0f);
    EXPECT_EQ(range.Distance(), 3.0f);
}

TEST_F(RangeTypesTest, RandomDrawsStayInsideTheRange)
{
    const Range range(2.0f, 4.0f);
    const RangeLimited limited(-3.0f, -1.0f, -10.0f, 10.0f);
    std::set<int> ints;
    std::set<int> negativeInts;
    // Each required integer comes up in about a third of the draws, so 1000 draws make a miss
    // practically impossible.
    for (int i = 0; i < 1000; ++i)
    {
        const float f = range.GetRandom();
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
        ints.insert(range.GetRandomInt());
        negativeInts.insert(limited.GetRandomInt());
    }
    // A float in [2, 5] truncated: 5 only when the top end itself is drawn.
    EXPECT_TRUE(ints.contains(2) && ints.contains(3) && ints.contains(4));
    EXPECT_TRUE(ints.size() == 3 || (ints.size() == 4 && ints.contains(5)));
    // A float in [-3, 0] truncated toward zero: (-1, 0] gives 0, which flooring never would.
    EXPECT_TRUE(negativeInts.contains(0) && negativeInts.contains(-1) && negativeInts.contains(-2));
    // The value −3 is not asked for above because it needs the exact bottom end. A 1 cannot occur,
    // as the draw stops at 0.
    EXPECT_FALSE(negativeInts.contains(1));
}

// The defaults differ from the values in the JSON text, so a field that was not read stands out.
struct RangesConfig
{
    MinMax volume{0.5f, 0.5f};
    Range delay{1.0f, 2.0f};
    RangeLimited pitch{0.9f, 1.1f, 0.5f, 2.0f};
    GrowthFactor growth{1, 1.0f};
};

// Called through AssetTraits<RangesConfig>::Read, which finds it by its argument types, so it has
// to stay in the namespace of RangesConfig.
void ReadAsset(const engine::JsonReader& reader, RangesConfig& config)
{
    reader.Read("volume", config.volume);
    reader.Read("delay", config.delay);
    reader.Read("pitch", config.pitch);
    reader.Read("growth", config.growth);
}

TEST(RangeTypesJsonTest, FieldsReadAsAuthored)
{
    // The constructors would have turned volume into 1 to 3 and pulled pitch's minimum 4 down to
    // its limit 3. Note that MinMax uses the keys m_Min and m_Max, unlike the other types.
    const auto json = nlohmann::json::parse(R"({
        "volume": {"m_Min": 3, "m_Max": 1},
        "delay": {"max": 5},
        "pitch": {"min": 4, "max": 2, "limitMin": 0, "limitMax": 3},
        "growth": {"start": 10, "factor": 1.5}
    })");
    RangesConfig config;
    engine::AssetTraits<RangesConfig>::Read(engine::JsonReader(json, "Ranges"), config);

    // Neither ordered nor clamped: a stored value is taken as it is.
    EXPECT_EQ(config.volume.min(), 3.0f);
    EXPECT_EQ(config.volume.max(), 1.0f);
    EXPECT_EQ(config.delay.min, 1.0f); // missing: keeps the default
    EXPECT_EQ(config.delay.max, 5.0f);
    EXPECT_EQ(config.pitch.min, 4.0f);
    EXPECT_EQ(config.pitch.max, 2.0f);
    EXPECT_EQ(config.pitch.limitMin, 0.0f);
    EXPECT_EQ(config.pitch.limitMax, 3.0f);
    EXPECT_EQ(config.growth.start, 10);
    EXPECT_EQ(config.growth.factor, 1.5f);
}

}

}
