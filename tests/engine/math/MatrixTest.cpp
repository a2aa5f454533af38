/*
 * Checks that 4x4 matrices agree with the position, rotation and scale they are built from, and
 * with the projection and aiming conventions. A shared table of transforms is used for the inverse
 * tests and for the comparison with quaternions. Matrices act on column vectors, so in a product
 * the rightmost factor is applied first.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::Near;

struct TrsCase
{
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// No scale has a zero component, as the tests using this table need every matrix to be invertible.
// The last row mixes scales of 10 and 0.1 to strain the inverse.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {30, 60, 10}, {2, 3, 4}},
    {{-5, 0.5f, 9}, {-80, 170, 45}, {0.5f, 0.5f, 0.5f}},
    {{100, -20, 7}, {0, 90, 0}, {1, 10, 0.1f}},
};

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity)
{
    for (const TrsCase& c : kTrsCases)
    {
        SCOPED_TRACE(c.position.ToString() + c.euler.ToString() + c.scale.ToString());
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity));
        EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity));
        // A rotation has determinant 1, so only the scale counts: the second row gives 2 * 3 * 4 =
        // 24.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
}

TEST(Matrix4x4Test, TrsMatchesQuaternionAndScale)
{
    const Vector3 points[] = {{1, 0, 0}, {0, -2, 5}, {3, 4, -1}};
    for (const TrsCase& c : kTrsCases)
    {
        Quaternion rotation = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
        for (Vector3 p : points)
        {
            SCOPED_TRACE(c.euler.ToString() + " " + p.ToString());
            // Scale comes first, then rotation, then position. MultiplyVector leaves the position
            // out, since directions do not move.
            Vector3 scaled = Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.position + rotation * scaled, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyPoint(p), c.position + rotation * scaled, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * scaled, 1e-3f));
            EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
        }
        EXPECT_TRUE(Near(m.GetPosition(), c.position, 0.0f));
        EXPECT_TRUE(Near(m.lossyScale(), c.scale, 1e-4f));
        // A quaternion and its negative describe the same rotation, so only the size of the dot
        // product matters.
        EXPECT_GT(std::fabs(Quaternion::Dot(m.rotation(), rotation)), 0.99999f);
    }
}

TEST(Matrix4x4Test, ProductAppliesRightOperandFirst)
{
    Matrix4x4 translate = Matrix4x4::Translate({10, 0, 0});
    Matrix4x4 rotate = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up));
    Matrix4x4 scale = Matrix4x4::Scale({2, 2, 2});
    // Forward scaled to (0,0,2), turned to (2,0,0), moved to (12,0,0).
    EXPECT_TRUE(Near((translate * rotate * scale).MultiplyPoint3x4(Vector3::forward), {12, 0, 0}));
    // In the reverse order forward is first moved to (10,0,1), turned to (1,0,-10) and then
    // doubled.
    EXPECT_TRUE(Near((scale * rotate * translate).MultiplyPoint3x4(Vector3::forward), {2, 0, -20}));
    EXPECT_TRUE(Near(translate * rotate * scale,
                     Matrix4x4::TRS({10, 0, 0}, Quaternion::AngleAxis(90, Vector3::up), {2, 2, 2})));
}

TEST(Matrix4x4Test, ElementAccessIsRowColumn)
{
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity, Vector3::one);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m(2, 3), 3.0f);
    // The flat index runs down the columns: 12 is 3 * 4 + 0, so column 3, row 0, the same element
    // as m(0, 3).
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_TRUE(m.GetColumn(3) == (Vector4{1, 2, 3, 1}));
    EXPECT_TRUE(m.GetRow(1) == (Vector4{0, 1, 0, 2}));
    m(3, 0) = 5.0f;
    EXPECT_EQ(m.m30, 5.0f);
    EXPECT_EQ(m.transpose().m03, 5.0f);
    m.SetColumn(1, {7, 8, 9, 10});
    EXPECT_EQ(m.m21, 9.0f);
    // Multiplying by the unit y vector picks out column 1, which was just replaced.
    EXPECT_TRUE((m * Vector4{0, 1, 0, 0}) == (Vector4{7, 8, 9, 10}));
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_FALSE(m.isIdentity());
}

TEST(Matrix4x4Test, SingularInverseIsZero)
{
    // A zero y scale flattens space, so no inverse exists; the zero matrix is returned in its
    // place.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero);
}

TEST(Matrix4x4Test, ProjectionsMapTheViewVolumeToClipSpace)
{
    // The view looks along negative z, with the near plane mapped to -1 and the far plane to 1. A
    // 90 degree field has half height tan(45°) = 1 at distance 1, and aspect 2 makes the half
    // width 2, so (2,1,-1) is a corner.
    Matrix4x4 perspective = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
    EXPECT_TRUE(Near(perspective.MultiplyPoint({0, 0, -1}), {0, 0, -1}));
    EXPECT_TRUE(Near(perspective.MultiplyPoint({0, 0, -100}), {0, 0, 1}, 1e-3f));
    EXPECT_TRUE(Near(perspective.MultiplyPoint({2, 1, -1}), {1, 1, -1}));
    EXPECT_TRUE(Near(perspective * perspective.inverse(), Matrix4x4::identity));

    // Near and far are distances in front of the eye, so they match z values of -0.5 and -10.5.
    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 2, -10.5f}), {1, 1, 1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -2, -0.5f}), {-1, -1, -1}));
}

TEST(Matrix4x4Test, LookAtPlacesAndAimsTheObject)
{
    // One unit forward from (1,1,1) towards (1,1,5) is (1,1,2), so the result maps the object's
    // own space to the world, unlike a view matrix.
    Matrix4x4 m = Matrix4x4::LookAt({1, 1, 1}, {1, 1, 5}, Vector3::up);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward), {1, 1, 2}));
    Matrix4x4 sideways = Matrix4x4::LookAt(Vector3::zero, {-3, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near(sideways.MultiplyVector(Vector3::forward), Vector3::left));
    EXPECT_TRUE(Near(sideways.MultiplyVector(Vector3::up), Vector3::up));
}

}
}
