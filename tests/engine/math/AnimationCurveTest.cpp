/*
 * Checks how a keyed curve evaluates between, at and beyond its keys, and how its key list behaves
 * when edited. Keyframe values are given as time, value, incoming tangent and outgoing tangent.
 * Expected figures come from the cubic Hermite form or from simple lines, so they can be worked
 * out by hand.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine
{
namespace
{

TEST(AnimationCurveTest, LinearPresetIsAStraightLine)
{
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    // The slope is (20 - 10) / (3 - 1) = 5 per unit of time. Outside the keys the end values hold.
    for (float t : {1.0f, 1.3f, 2.0f, 2.5f, 3.0f})
        EXPECT_NEAR(curve.Evaluate(t), 10.0f + (t - 1.0f) * 5.0f, 1e-4f) << t;
    EXPECT_EQ(curve.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(7.0f), 20.0f);
    // Equal start and end times cannot form a segment, so a single key remains.
    EXPECT_EQ(AnimationCurve::Linear(2.0f, 4.0f, 2.0f, 9.0f).length(), 1);
}

TEST(AnimationCurveTest, EaseInOutIsSymmetricWithFlatEnds)
{
    AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.5f) + curve.Evaluate(1.5f), 1.0f, 1e-6f);
    // Flat ends: a small step in time barely changes the value (quadratically).
    EXPECT_LT(curve.Evaluate(0.01f), 1e-3f);
    EXPECT_GT(curve.Evaluate(1.99f), 1.0f - 1e-3f);
    // With flat ends the curve is 3s² - 2s³. Time 0.5 of 2 gives s = 0.25, so 0.1875 - 0.03125 =
    // 0.15625.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.15625f, 1e-6f);
}

TEST(AnimationCurveTest, HermiteUsesSlopesScaledBySegmentDuration)
{
    // value 0 -> 0 over 4 time units with slope 1 leaving the first key:
    // h10(0.5) * slope * duration = 0.125 * 1 * 4.
    AnimationCurve curve({Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, Keyframe{4.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(curve.Evaluate(2.0f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, DegenerateCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    AnimationCurve single({Keyframe{5.0f, 7.0f}});
    for (float t : {-100.0f, 5.0f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f);
    EXPECT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 3.0f).Evaluate(0.4f), 3.0f);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys)
{
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 2.0f);
    struct Case
    {
        WrapMode mode;
        float time;
        float expected;
    };
    // Between its keys the curve equals t - 1, with a period of 2. Loop at 3.5 is 2.5 past the
    // start and wraps to 0.5; at 5 it is exactly two periods on and gives the start value, not the
    // end. PingPong at 5.5 is 4.5 past the start, one full round trip of 4 plus 0.5.
    const Case cases[] = {
        {WrapMode::Clamp, 10.0f, 2.0f},   {WrapMode::Clamp, -10.0f, 0.0f},
        {WrapMode::Once, 4.0f, 2.0f},     {WrapMode::ClampForever, 0.0f, 0.0f},
        {WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Loop, 5.0f, 0.0f},
        {WrapMode::Loop, 0.5f, 1.5f},     {WrapMode::PingPong, 3.5f, 1.5f},
        {WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::PingPong, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.time);
        // Both sides are set because the cases fall before the first key as well as after the
        // last.
        curve.SetPreWrapMode(c.mode);
        curve.SetPostWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f);
    }
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent on either side of a segment makes it a step: the first has it leaving
    // its left key, the second arriving at its right key. The new value appears exactly at the
    // next key's time.
    AnimationCurve curve({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f},
                          Keyframe{2.0f, 3.0f, -inf, 0.0f}});
    EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 3.0f);
}

TEST(AnimationCurveTest, EditingKeepsKeysSorted)
{
    AnimationCurve curve({Keyframe{2.0f, 20.0f}, Keyframe{0.0f, 0.0f}});
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 3);
    // Two keys may not share a time; the add is refused with -1 and the list stays as it was.
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    EXPECT_EQ(curve.length(), 4);

    // The return value is the key's new index. Moved to 2.5, it lands after the keys at 1 and 2,
    // so older indices no longer hold.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{2.5f, 25.0f}), 2);
    EXPECT_EQ(curve[2].value, 25.0f);
    EXPECT_EQ(curve[0].time, 1.0f);
    // A move onto another key's time is refused and leaves the key in place, while keeping its own
    // time, as below, is allowed.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{3.0f, 0.0f}), -1);
    EXPECT_EQ(curve[0].time, 1.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe{1.0f, 11.0f}), 0);
    EXPECT_EQ(curve[0].value, 11.0f);

    curve.RemoveKey(1);
    // An index outside the list is ignored.
    curve.RemoveKey(17);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].time, 2.5f);
}

TEST(AnimationCurveTest, SmoothTangentsUsesNeighbourSlope)
{
    AnimationCurve curve({Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 5.0f}, Keyframe{2.0f, 2.0f}});
    // The slopes beside the middle key are 5 and -3; with weight 0 their mean, 1, goes to both
    // tangents.
    curve.SmoothTangents(1, 0.0f);
    EXPECT_EQ(curve[1].inTangent, 1.0f);
    EXPECT_EQ(curve[1].outTangent, 1.0f);
}

}
}
