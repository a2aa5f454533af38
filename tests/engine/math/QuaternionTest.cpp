/*
 * Checks how rotations are built, combined, interpolated, compared and turned back into angles.
 * Most tests rotate known directions and compare the outcome, because a quaternion and its
 * negative stand for the same rotation and a check on components would fail without cause. Where
 * one rotation is set against another, SameRotation does it. Angles are in degrees, and a product
 * applies its right operand first.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::Near;
using tests::SameRotation;

TEST(QuaternionTest, DefaultIsIdentity)
{
    Quaternion q;
    EXPECT_EQ(q.w, 1.0f);
    // A tolerance of zero asks for an exact result: the identity must not add even rounding error.
    EXPECT_TRUE(Near(q * Vector3{1, 2, 3}, {1, 2, 3}, 0.0f));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY)
{
    struct Case
    {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The single-axis rows fix the sense of each turn; the two-axis rows would give other
    // directions if the order were changed.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        // x before y: forward pitches down, and yaw leaves down alone.
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        // z before y: up rolls to left, then yaw turns left to forward.
        {{0, 90, 90}, Vector3::up, Vector3::forward},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.euler.ToString());
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
    // Read from right to left, the product turns about z by 10, then x by 30, then y by 60, which
    // must equal Euler(30, 60, 10).
    Quaternion composed = Quaternion::AngleAxis(60, Vector3::up) * Quaternion::AngleAxis(30, Vector3::right) *
                          Quaternion::AngleAxis(10, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 60, 10), composed));
}

TEST(QuaternionTest, EulerAnglesRoundTripInto0To360)
{
    struct Case
    {
        Vector3 input;
        Vector3 expected;
    };
    // Angles come back between 0 and 360, so -30 becomes 330 and 370 becomes 10. Every pitch here
    // is within 90 degrees of level, so the same set of angles is recovered and not another one
    // for the same rotation.
    const Case cases[] = {
        {{30, 60, 10}, {30, 60, 10}},       {{0, 0, 0}, {0, 0, 0}},
        {{-30, 200, 370}, {330, 200, 10}},  {{45, -90, -45}, {45, 270, 315}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input.ToString());
        Vector3 angles = Quaternion::Euler(c.input).eulerAngles();
        EXPECT_TRUE(Near(angles, c.expected, 2e-2f)) << angles.ToString();
    }
    // At gimbal lock the angles are not unique, but they must rebuild the rotation.
    for (Vector3 locked : {Vector3{90, 30, 40}, Vector3{-90, 10, 70}})
    {
        // With a pitch of 90 or -90, yaw and roll turn about the same line and can be traded for
        // each other. The test therefore checks the range of each angle and rebuilds the rotation,
        // and does not expect the input angles back.
        Quaternion q = Quaternion::Euler(locked);
        Vector3 angles = q.eulerAngles();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.05f));
    }
    Quaternion q;
    q.SetEulerAngles({10, 20, 30});
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(10, 20, 30)));
}

TEST(QuaternionTest, AngleAxisAndBack)
{
    // The axis passed in need not have length one; it comes back normalised.
    Quaternion q = Quaternion::AngleAxis(70, {1, 2, 3});
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1, 2, 3}.normalized()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
    // A zero axis gives no direction to turn about, so the result is the identity whatever the
    // angle.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity));

    // No axis is defined for a zero turn, yet a unit vector is still returned, so callers can use
    // it without a check.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(QuaternionTest, LookRotationAlignsForwardAndUp)
{
    struct Case
    {
        Vector3 forward;
        Vector3 up;
    };
    // Neither vector has to be of unit length, nor the two at right angles, as the last two rows
    // show.
    const Case cases[] = {{Vector3::right, Vector3::up}, {{1, 1, 1}, Vector3::up},
                          {Vector3::back, Vector3::up},  {Vector3::forward, Vector3::right},
                          {{0, 0, 5}, {0, 2, 0}},        {{-3, 0.5f, 2}, {0.2f, 1, 0.1f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.forward.ToString() + " up " + c.up.ToString());
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized()));
        // Forward is matched exactly, but up is only a hint: what counts is its part at right
        // angles to forward.
        Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
        EXPECT_TRUE(Near(q * Vector3::up, expectedUp));
    }
    // With up left out, facing right swings the object's own right side round to the back.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right) * Vector3::right, Vector3::back));
}

TEST(QuaternionTest, LookRotationDegenerateInputs)
{
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    // When forward lies along up, nothing settles the roll. Only the unit length and the forward
    // direction are checked, so any roll is accepted.
    for (Vector3 forward : {Vector3::up, Vector3::down, Vector3{0, 3, 0}})
    {
        Quaternion q = Quaternion::LookRotation(forward, Vector3::up);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, forward.normalized()));
    }
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo)
{
    struct Case
    {
        Vector3 from;
        Vector3 to;
    };
    // Lengths do not matter, only directions. Opposite vectors have no single shortest arc, since
    // any perpendicular axis will do, so for those rows only the end direction can be checked. The
    // last row is parallel and needs no turn.
    const Case cases[] = {{Vector3::forward, Vector3::right},
                          {Vector3::up, {1, 1, 0}},
                          {{2, 0, 0}, {0, 0, 7}},
                          {Vector3::right, Vector3::left},
                          {Vector3::up, Vector3::down},
                          {{1, 2, 3}, {-1, -2, -3}},
                          {{1, 2, 3}, {2, 4, 6}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
    }
    // The shortest arc: a quarter turn about the common perpendicular.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                             Quaternion::AngleAxis(90, Vector3::up)));
}

TEST(QuaternionTest, InterpolationTakesTheShortArc)
{
    Quaternion target = Quaternion::AngleAxis(90, Vector3::up);
    // This holds the same rotation as target with every component negated. Interpolating towards
    // it without flipping the sign would go the long way round, 270 degrees instead of 90, and
    // miss the 45 degree midpoint.
    Quaternion negated{-target.x, -target.y, -target.z, -target.w};
    Quaternion half = Quaternion::AngleAxis(45, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, target, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, negated, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, target, 3.0f), target));
    // Slerp held its factor to 1 above, whereas here a factor of 2 carries on along the arc to
    // twice 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, target, 2.0f),
                             Quaternion::AngleAxis(180, Vector3::up)));
    // At the midpoint a normalised linear blend meets the spherical one exactly by symmetry; at
    // other factors the two may differ.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, target, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, target, -1.0f), Quaternion::identity));
}

TEST(QuaternionTest, RotateTowardsClampsTheStep)
{
    Quaternion target = Quaternion::AngleAxis(90, Vector3::right);
    // The limit is in degrees: 30 of the 90 are covered and 60 remain. A limit of 200 exceeds the
    // gap, so the step ends on the target instead of passing it.
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 200.0f), target));
}

TEST(QuaternionTest, InverseUndoesAndCompositionOrder)
{
    Quaternion a = Quaternion::Euler(30, 60, 10);
    Quaternion b = Quaternion::AngleAxis(45, {1, 1, 0});
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    // Combining two rotations and then turning a vector must match turning it in two steps, b
    // first.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    // a * b applies b first: yawing forward to right and then pitching leaves it right.
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
    // With the order swapped, pitch sends forward to down, and the yaw about the vertical leaves
    // it there.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
}

TEST(QuaternionTest, AngleAndEquality)
{
    Quaternion q = Quaternion::AngleAxis(90, Vector3::right);
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 90.0f, 1e-3f);
    // Angle measures the rotation and ignores the sign, while equality compares the quaternions
    // themselves. The same pair therefore has an angle of 0 and is still unequal below.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    // Equality has a small tolerance: a hundredth of a degree is accepted, a whole degree is not.
    EXPECT_TRUE(q == Quaternion::AngleAxis(90.01f, Vector3::right));
    EXPECT_FALSE(q == Quaternion::AngleAxis(91.0f, Vector3::right));
    EXPECT_FALSE(q == negated);
    // All zeros cannot be scaled to unit length, so the identity is returned.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity));
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

}
}
