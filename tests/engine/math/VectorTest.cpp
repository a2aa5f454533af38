/*
 * Fixes the conventions and edge cases of the float and integer vector types: handedness,
 * thresholds, clamping, rounding and text. Inputs are built in place and no state passes between
 * tests. Most results go through Near, with a tolerance of zero where the outcome must be exact,
 * such as a zero vector or a plain copy of components. Degenerate inputs like zero or parallel
 * vectors appear beside the ordinary ones, since they are where a division or a missing direction
 * would otherwise yield NaN.
 */
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::Near;

TEST(Vector3Test, AxesAreLeftHanded)
{
    // These three products go round one cycle; swapping the operands of a cross product flips its
    // sign, so the argument order matters.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3Test, NormalizeGivesZeroAtOrBelowThreshold)
{
    // A length of exactly 1e-5 still counts as zero, while 2e-5 below is scaled to a unit vector.
    // The zero tolerance rejects a tiny leftover.
    EXPECT_TRUE(Near(Vector3{1e-5f, 0, 0}.normalized(), Vector3::zero, 0.0f));
    EXPECT_TRUE(Near(Vector3::Normalize({0, 0, 0}), Vector3::zero, 0.0f));
    EXPECT_TRUE(Near(Vector3{2e-5f, 0, 0}.normalized(), Vector3::right));
    Vector3 v{3, 0, 4};
    v.Normalize();
    EXPECT_TRUE(Near(v, {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(Vector2{1e-5f, 0}.normalized(), Vector2::zero, 0.0f));
    EXPECT_TRUE(Near(Vector2{0, -3}.normalized(), Vector2::down));
    EXPECT_TRUE(Vector4::Normalize({1e-5f, 0, 0, 0}) == Vector4::zero);
}

TEST(Vector3Test, AngleAndSignedAngle)
{
    struct Case
    {
        Vector3 from;
        Vector3 to;
        float angle;
        float signedAboutUp;
    };
    // The sign follows the turn about up: forward to right is positive and the reverse negative.
    // Opposite vectors have a zero cross product and so no sign to read; they must give +180. Zero
    // or extremely short inputs give 0.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90.0f, 90.0f},
        {Vector3::right, Vector3::forward, 90.0f, -90.0f},
        {Vector3::forward, {1, 0, 1}, 45.0f, 45.0f},
        {Vector3::right, Vector3::left, 180.0f, 180.0f},
        {Vector3::zero, Vector3::up, 0.0f, 0.0f},
        {{1e-16f, 0, 0}, Vector3::up, 0.0f, 0.0f},
        {{2, 0, 0}, {5, 0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f);
    }
    // In 2D a counter-clockwise turn is positive, so right to up is +90.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f, 0.0f);
}

TEST(Vector3Test, ProjectionsAndReflection)
{
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up), {1, 0, 3}));
    // The normal need not have unit length: the part removed is (2 * 5) / 25 * 5 = 2, the same as
    // with up.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 1, 0}, {1, 1, 0}), Vector3::zero));
    // A zero normal defines no plane, so the vector comes back whole, whereas projecting onto a
    // zero vector below gives zero. Both must avoid dividing by the zero squared length.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero), {1, 2, 3}));
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 0, 10}), {0, 0, 3}));
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero));
    // Reflection subtracts twice the part along the normal: the dot product is -1, so y goes from
    // -1 to -1 + 2 = 1.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::up), {1, 1}));
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::right), Vector2::up));
}

TEST(Vector3Test, MovesAndClampsWithoutOvershoot)
{
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3.0f), {3, 0, 0}));
    // Only 1 unit is left and the step is 3, so the move ends on the target instead of at 12.
    EXPECT_TRUE(Near(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3.0f), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::zero, {0, 10}, 3.0f), {0, 3}));
    // The length is 10, so the limit of 5 halves the vector. The next one has length 1 and must
    // pass through unscaled.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5.0f), {0, 0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 10, 10}, 1.5f), {10, 10, 10}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 10, 10}, 1.5f), {15, 15, 15}));
}

TEST(Vector3Test, SlerpInterpolatesDirectionAndLength)
{
    // Length and direction are blended separately: halfway between lengths 1 and 3 is 2, at 45
    // degrees from both ends.
    Vector3 mid = Vector3::Slerp(Vector3::right, Vector3::forward * 3.0f, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right), 45.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward), 45.0f, 1e-3f);

    // Opposite vectors still turn through a perpendicular direction.
    Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    // A straight blend of opposite vectors would pass through zero here, so the length check tells
    // the two apart.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-4f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward));
}

TEST(Vector3Test, RotateTowardsLimitsAngleAndLength)
{
    // The angle and length limits apply independently: a quarter of PI out of the 90 degrees, and
    // 0.5 of the missing 1 unit of length.
    Vector3 turned = Vector3::RotateTowards(Vector3::right, Vector3::forward * 2.0f, Mathf::PI / 4.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::right), 45.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 1.5f, 1e-4f);

    // Both limits exceed what is left, so the result must stop at the target in direction and
    // length.
    Vector3 arrived = Vector3::RotateTowards(Vector3::right, Vector3::forward * 2.0f, Mathf::PI, 10.0f);
    EXPECT_TRUE(Near(arrived, Vector3::forward * 2.0f));
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershoot)
{
    Vector3 target{10, -5, 2};
    Vector3 position;
    Vector3 velocity;
    // The velocity is passed back in on the next call, so it has to live outside the loop. The 200
    // steps of 0.02 cover 4 seconds, sixteen times the smoothing time of 0.25.
    for (int frame = 0; frame < 200; ++frame)
    {
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, 0.02f);
        // The remaining offset points along the target until the position passes it, when the dot
        // product turns negative; -1e-4 leaves room for rounding. ASSERT ends the test at the
        // first bad frame.
        ASSERT_GE(Vector3::Dot(target - position, target), -1e-4f) << "passed the target";
    }
    EXPECT_TRUE(Near(position, target, 1e-2f));

    Vector2 position2;
    Vector2 velocity2;
    // This overload also takes a speed limit of 2. The target is 5 units away and 4 seconds allow
    // up to 8, so it can still arrive.
    for (int frame = 0; frame < 200; ++frame)
        position2 = Vector2::SmoothDamp(position2, {3, 4}, velocity2, 0.25f, 2.0f, 0.02f);
    EXPECT_TRUE(Near(position2, {3, 4}, 1e-2f));
}

TEST(Vector3Test, OrthoNormalizeMakesPerpendicularUnitVectors)
{
    struct Case
    {
        Vector3 normal;
        Vector3 tangent;
    };
    // The second tangent is parallel to its normal and the third is zero, so neither leaves a
    // perpendicular part to normalise; some other perpendicular must be chosen.
    const Case cases[] = {{{0, 3, 0}, {1, 1, 0}}, {{1, 1, 1}, {2, 2, 2}}, {{0, 0, 2}, Vector3::zero}};
    for (const Case& c : cases)
    {
        // OrthoNormalize rewrites both arguments, so it gets copies of the constant row.
        Vector3 normal = c.normal;
        Vector3 tangent = c.tangent;
        Vector3::OrthoNormalize(normal, tangent);
        EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(tangent.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(normal, tangent), 0.0f, 1e-5f);
        // The normal is only scaled; the tangent is the one that gives way.
        EXPECT_TRUE(Near(normal, c.normal.normalized()));
    }
}

TEST(Vector3Test, EqualityIsApproximate)
{
    // A difference of about 1e-6 counts as equal and one of 1e-4 does not, so == suits rounding
    // noise but not exact checks.
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000001f}));
    EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.0001f}));
    EXPECT_TRUE((Vector3{1, 2, 3} != Vector3{1, 2, 3.0001f}));
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1.000001f, 2}));
}

TEST(Vector3Test, ConversionsBetweenSizes)
{
    // Widening fills the new component with 0, including w, and narrowing drops the extra ones.
    // The plain initialisations also check that the conversions are implicit.
    Vector3 fromTwo = Vector2{1, 2};
    EXPECT_TRUE(Near(fromTwo, {1, 2, 0}, 0.0f));
    Vector2 fromThree = Vector3{1, 2, 3};
    EXPECT_TRUE(Near(fromThree, {1, 2}, 0.0f));
    Vector4 fromVector3 = Vector3{1, 2, 3};
    EXPECT_EQ(fromVector3.w, 0.0f);
    Vector3 back = Vector4{1, 2, 3, 4};
    EXPECT_TRUE(Near(back, {1, 2, 3}, 0.0f));
}

TEST(Vector3Test, IndexingAndText)
{
    Vector3 v{1, -2.5f, 7.0f};
    // Writing through the index must change the vector itself. The value 0.125 is exact in binary,
    // so printing two decimals is a true tie, which goes to the even digit: 0.12.
    v[2] = 0.125f;
    EXPECT_EQ(v[1], -2.5f);
    EXPECT_EQ(v.ToString(), "(1.00, -2.50, 0.12)");
    EXPECT_EQ(Vector2(0.5f, 2).ToString(), "(0.50, 2.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
}

TEST(VectorIntTest, RoundingAndArithmetic)
{
    // Ties go to the even integer: 0.5 to 0, 1.5 to 2 and -2.5 to -2. Rounding halves away from
    // zero would fail all three checks but the middle one.
    EXPECT_EQ(Vector3Int::RoundToInt({0.5f, 1.5f, -2.5f}), (Vector3Int{0, 2, -2}));
    // Floor goes towards negative infinity, so -0.5 gives -1, where a plain cast to int would give
    // 0.
    EXPECT_EQ(Vector3Int::FloorToInt({0.5f, -0.5f, 2.0f}), (Vector3Int{0, -1, 2}));
    EXPECT_EQ(Vector3Int::CeilToInt({0.5f, -0.5f, 2.0f}), (Vector3Int{1, 0, 2}));
    EXPECT_EQ(Vector2Int::RoundToInt({2.5f, -1.5f}), (Vector2Int{2, -2}));
    EXPECT_EQ((Vector3Int{1, 2, 3} + Vector3Int::one) * 2, (Vector3Int{4, 6, 8}));
    EXPECT_EQ((Vector2Int{5, 5} - Vector2Int::right), (Vector2Int{4, 5}));
    Vector3 asFloat = Vector3Int{1, 2, 3};
    EXPECT_TRUE(Near(asFloat, {1, 2, 3}, 0.0f));
    EXPECT_FLOAT_EQ(Vector2Int::Distance({0, 0}, {3, 4}), 5.0f);
}

TEST(Vector4Test, Arithmetic)
{
    Vector4 a{1, 2, 3, 4};
    EXPECT_FLOAT_EQ(Vector4::Dot(a, a), 30.0f);
    // Halving includes w, which goes from 4 to 2.
    EXPECT_TRUE(Vector4::Lerp(a, Vector4::zero, 0.5f) == (Vector4{0.5f, 1, 1.5f, 2}));
    EXPECT_TRUE((a * 2.0f - a) == a);
    EXPECT_NEAR(a.normalized().magnitude(), 1.0f, 1e-6f);
}

}
}
