/*
 * Checks the scalar maths helpers: rounding, wrapping, interpolation, angles, damping, powers of
 * two, noise, colour space and number formatting. Most tests run a table of inputs with
 * hand-worked results, and the damping tests step a value over many frames instead. The tests
 * share no state, so each can be read alone. The edge cases, such as ties, zero, negative input
 * and equal ends, are where a change of formula would show first.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine
{
namespace
{

TEST(MathfTest, RoundingIsHalfToEven)
{
    struct Case
    {
        float input;
        float expected;
    };
    // Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up.
    // Negative zero compares equal to zero, so the -0.5 case does not fix the sign of its result.
    const Case cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},    {2.5f, 2.0f},   {3.5f, 4.0f},
                          {-0.5f, 0.0f}, {-1.5f, -2.0f},  {-2.5f, -2.0f}, {0.49f, 0.0f},
                          {0.51f, 1.0f}, {-0.51f, -1.0f}, {-1.2f, -1.0f}, {7.0f, 7.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Mathf::Round(c.input), c.expected);
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected));
        EXPECT_EQ(Mathf::Round(static_cast<double>(c.input)), static_cast<double>(c.expected));
    }
    // A tie that float cannot hold: the double form keeps it.
    EXPECT_EQ(Mathf::Round(16777217.5), 16777218.0);
    // The two large ties go opposite ways, 16777217.5 up and 16777216.5 down, because the even
    // neighbour lies on different sides.
    EXPECT_EQ(Mathf::Round(16777216.5), 16777216.0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, SignTreatsZeroAsPositive)
{
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapIntoRange)
{
    struct Case
    {
        float t;
        float length;
        float repeat;
        float pingPong;
    };
    // Repeat stays below the length, so 2 over 2 gives 0, while PingPong reaches it and gives 2.
    // Negative input wraps upwards: -10 over 360 repeats to 350. PingPong of 370 is on its way
    // back, 720 - 370 = 350.
    const Case cases[] = {
        {370.0f, 360.0f, 10.0f, 350.0f}, {-10.0f, 360.0f, 350.0f, 10.0f}, {720.0f, 360.0f, 0.0f, 0.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},        {5.0f, 2.0f, 1.0f, 1.0f},        {4.0f, 2.0f, 0.0f, 0.0f},
        {-1.0f, 2.0f, 1.0f, 1.0f},       {2.0f, 2.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.t << " / " << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-4f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-4f);
    }
}

TEST(MathfTest, InterpolationClampsUnlessUnclamped)
{
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);

    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    // Equal ends would mean dividing by zero; the result is 0 whatever the value.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);

    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
    // At 0.25 the smoothing factor is 3 * 0.0625 - 2 * 0.015625 = 0.15625, then scaled by 10.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
}

TEST(MathfTest, MoveTowardsStopsAtTarget)
{
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    // A negative step moves away from the target, here from 5 down to 4.
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);
}

TEST(MathfTest, AnglesTakeTheShorterWayRound)
{
    struct Case
    {
        float current;
        float target;
        float delta;
    };
    // Results lie above -180 and up to 180 inclusive, so a half turn is reported as +180 from
    // either side. For 1110, three full turns plus 30, nothing is left over.
    const Case cases[] = {{10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
                          {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {30.0f, 1110.0f, 0.0f},
                          {0.0f, 181.0f, -179.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-3f);
    }
    // The result is not wrapped back: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // A step of 30 covers the whole gap, and the target comes back as it was passed in, 10 rather
    // than 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, ApproximatelyIsRelativeWithADenormalFloor)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    // The tolerance grows with the size of the numbers, so half a unit passes at a million. Near
    // zero only the tiny floor is left, and even 1e-6 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot)
{
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = value;
    // The velocity is carried from call to call through the reference, so it must not be reset
    // between frames. The 150 steps of 0.02 make 3 seconds, ten times the smoothing time.
    for (int frame = 0; frame < 150; ++frame)
    {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 0.02f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.01f);

    // A velocity that would carry it past the target is stopped there.
    velocity = 1000.0f;
    // At speed 1000 a step of 0.02 would cover 20 units, but the target is only 0.1 away. The
    // value lands on it and the velocity is cleared, so the next call does not start off past it.
    value = Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, 0.02f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed)
{
    float velocity = 0.0f;
    float value = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
    {
        // The maximum speed comes before the time step here. At 5 units a second a frame may cover
        // 0.1; the factor 1.001 leaves room for rounding.
        float next = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 0.02f);
        ASSERT_LE(next - value, 5.0f * 0.02f * 1.001f);
        value = next;
    }
    EXPECT_GT(value, 5.0f);
}

TEST(MathfTest, SmoothDampAngleCrossesZero)
{
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int frame = 0; frame < 5; ++frame)
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.3f, 0.02f);
    // From 350 the short way to 10 is 20 degrees upwards through 360, so the angle grows past 350
    // instead of falling by 340.
    EXPECT_GT(angle, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathfTest, PowersOfTwo)
{
    struct Case
    {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Zero and negative values give 0. For the closest power 5 goes down to 4, but 6 is as far
    // from 4 as from 8 and goes up. The last row is the largest power of two a 32-bit int can
    // hold.
    const Case cases[] = {{0, false, 0, 0},     {1, true, 1, 1},   {3, false, 4, 4},
                          {5, false, 8, 4},     {6, false, 8, 8},  {64, true, 64, 64},
                          {65, false, 128, 64}, {-8, false, 0, 0}, {1 << 30, true, 1 << 30, 1 << 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    }
}

TEST(MathfTest, MinMaxOfLists)
{
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // An empty list has no largest element and yields 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicBoundedAndVaries)
{
    // Starting at opposite ends of the permitted range lets the samples pull the two apart
    // correctly.
    float minimum = 1.0f;
    float maximum = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        // The 400 samples form a 20 by 20 grid, with x running from -3 to 4.03 so that negative
        // coordinates are covered. Fractional steps put samples between whole coordinates.
        float x = static_cast<float>(i % 20) * 0.37f - 3.0f;
        float y = static_cast<float>(i / 20) * 0.41f + 100.0f;
        float n = Mathf::PerlinNoise(x, y);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        minimum = Mathf::Min(minimum, n);
        maximum = Mathf::Max(maximum, n);
    }
    EXPECT_GT(maximum - minimum, 0.3f);
    // Gradient noise vanishes at whole coordinates, which maps to the middle of the output range.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
    // Neighbouring samples are close: the noise is continuous.
    EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.301f, 2.7f), 0.01f);
}

TEST(MathfTest, GammaConversionsRoundTrip)
{
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    // The value 0.01 lies on the straight part of the sRGB curve near black, and the larger ones
    // on its power part, so both branches are run.
    for (float v : {0.0f, 0.01f, 0.2f, 0.73f, 1.0f})
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f);
}

TEST(MathfTest, FormatFixedRoundsExactValueTiesToEven)
{
    struct Case
    {
        float value;
        int decimals;
        const char* expected;
    };
    // Rounding works on the exact value the float holds. 0.125 is a true tie and goes to 0.12, but
    // 1.005f is stored slightly below 1.005 and gives 1.00. A negative value that rounds to zero
    // keeps its sign.
    const Case cases[] = {
        {0.125f, 2, "0.12"},    {-0.375f, 2, "-0.38"},      {2.5f, 0, "2"},
        {3.5f, 0, "4"},         {1.005f, 2, "1.00"},        {-0.001f, 2, "-0.00"},
        {1234.5f, 1, "1234.5"}, {0.1f, 5, "0.10000"},       {3e20f, 2, "300000006012263202816.00"},
        {NAN, 2, "NaN"},        {-INFINITY, 2, "-Infinity"}};
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::FormatFixed(c.value, c.decimals), c.expected);
}

}
}
