/*
 * Checks the engine's random generator by seeding it, drawing from it and comparing sequences, raw
 * state words and value bounds. The generator's state is shared by the whole program, so Draw
 * advances the same stream that InitState, SetState and ResetForTests rewind. The sequence tests
 * therefore seed or save first, draw, rewind and draw again. The range and geometry tests sample
 * many times and assert bounds on every draw, then look at the spread of the results.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

#include <algorithm>
#include <vector>

namespace engine
{
namespace
{

class RandomTest : public tests::EngineTest
{
};

std::vector<float> Draw(int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random::value());
    return values;
}

TEST_F(RandomTest, SameSeedSameSequence)
{
    Random::InitState(42);
    std::vector<float> first = Draw(20);
    Random::InitState(42);
    EXPECT_EQ(Draw(20), first);
    Random::InitState(43);
    EXPECT_NE(Draw(20), first);
}

TEST_F(RandomTest, SeedingFollowsTheXorshiftInit)
{
    Random::InitState(1);
    Random::State state = Random::GetState();
    EXPECT_EQ(state.s0, 1u);
    EXPECT_EQ(state.s1, 1812433254u);
    // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on. Each word is the
    // previous one times 1812433253 plus 1, so seed 1 gives 1812433254 for s1.
    EXPECT_EQ(state.s2, 1812433254u * 1812433253u + 1u);
    EXPECT_EQ(state.s3, state.s2 * 1812433253u + 1u);
}

TEST_F(RandomTest, StateRestoresTheStream)
{
    Draw(5);
    Random::State saved = Random::GetState();
    std::vector<float> expected = Draw(10);
    Random::SetState(saved);
    EXPECT_EQ(Draw(10), expected);

    // An all-zero state would be stuck at zero forever.
    Random::SetState(Random::State{});
    EXPECT_NE(Random::GetState(), Random::State{});
}

TEST_F(RandomTest, ResetForTestsIsReproducible)
{
    std::vector<float> first = Draw(10);
    Random::InitState(999);
    Random::ResetForTests();
    EXPECT_EQ(Draw(10), first);
}

TEST_F(RandomTest, IntRangeExcludesMax)
{
    struct Case
    {
        int min;
        int max;
    };
    // The last case spans the whole int range, whose width of 4294967295 does not fit in an int.
    const Case cases[] = {{0, 3}, {-5, 5}, {10, 11}, {-2147483647 - 1, 2147483647}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        bool sawMin = false;
        for (int i = 0; i < 2000; ++i)
        {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            sawMin |= v == c.min;
        }
        // Widening first keeps the subtraction from overflowing. Widths 3, 10 and 1 are small
        // enough for 2000 draws to hit the minimum; the full range is not.
        if (static_cast<long long>(c.max) - c.min <= 10)
        {
            EXPECT_TRUE(sawMin);
        }
    }
    EXPECT_EQ(Random::Range(7, 7), 7);
    for (int i = 0; i < 200; ++i)
    {
        // With reversed bounds the second argument is still the excluded one, so the possible
        // results are 3, 4 and 5.
        int v = Random::Range(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
}

TEST_F(RandomTest, FloatRangeStaysInBounds)
{
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 5000; ++i)
    {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);

        float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        float reversed = Random::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // With 5000 even draws, missing the lowest or highest hundredth is practically impossible.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomTest, GeometricSamples)
{
    Vector3 sum;
    for (int i = 0; i < 2000; ++i)
    {
        Vector3 inside = Random::insideUnitSphere();
        ASSERT_LE(inside.magnitude(), 1.0f + 1e-6f);
        sum += inside;
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        Quaternion q = Random::rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        Color c = Random::ColorHSV();
        ASSERT_GE(c.r, 0.0f);
        ASSERT_LE(c.r, 1.0f);
        ASSERT_EQ(c.a, 1.0f);
    }
    // Centred on the origin rather than piled up on one side.
    EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);
}

}
}
