#pragma once

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// Near-equality for the math types, as assertion results so a failure prints both values:
//     EXPECT_TRUE(Near(transform.position(), {1, 2, 3}));
//     EXPECT_TRUE(NearEach(camera.WorldToViewportPoint(point), {0.5f, 0.5f, 4}, 1e-5f)) << "centre";
//     EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0))) << "after the turn";
namespace engine::tests
{

inline constexpr float kMathTolerance = 1e-4f;

/// Vectors are near when the distance between them is at most `tolerance`.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = kMathTolerance)
{
    if ((actual - expected).magnitude() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not near " << expected.ToString()
                                         << " (tolerance " << tolerance << ")";
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = kMathTolerance)
{
    if ((actual - expected).magnitude() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not near " << expected.ToString()
                                         << " (tolerance " << tolerance << ")";
}

/// Component by component, each within `tolerance`: three EXPECT_NEARs in one, with their exact
/// bound (the differences are taken in double, as EXPECT_NEAR takes them). Use it where a test
/// bounds each axis, Near where it bounds the distance.
inline ::testing::AssertionResult NearEach(Vector3 actual, Vector3 expected, float tolerance = kMathTolerance)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(static_cast<double>(actual[i]) - static_cast<double>(expected[i])) <= tolerance))
            return ::testing::AssertionFailure()
                   << "component " << i << ": (" << actual.x << ", " << actual.y << ", " << actual.z
                   << ") is not near (" << expected.x << ", " << expected.y << ", " << expected.z
                   << ") (tolerance " << tolerance << ")";
    return ::testing::AssertionSuccess();
}

/// Component by component, each within `tolerance`.
inline ::testing::AssertionResult Near(const Vector4& actual, const Vector4& expected,
                                       float tolerance = kMathTolerance)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << "component " << i << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                   << actual.w << ") is not near (" << expected.x << ", " << expected.y << ", " << expected.z
                   << ", " << expected.w << ")";
    return ::testing::AssertionSuccess();
}

/// Element by element, each within `tolerance`.
inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = kMathTolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << ":\n"
                                                 << actual.ToString() << "is not near\n"
                                                 << expected.ToString();
    return ::testing::AssertionSuccess();
}

/// The same four components, each within `tolerance` (a quaternion and its negation differ here;
/// use SameRotation to compare rotations).
inline ::testing::AssertionResult Near(Quaternion actual, Quaternion expected,
                                       float tolerance = kMathTolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance && std::fabs(actual.w - expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not near " << expected.ToString()
                                         << " (tolerance " << tolerance << ")";
}

/// |Dot(actual, expected)| within `tolerance` of 1 (in double, as EXPECT_NEAR): the same rotation
/// whichever sign the quaternions have. Unlike SameRotation the quaternions are taken as they
/// are, not normalised, and the bound is on the dot product, not on the angle.
inline ::testing::AssertionResult SameRotationByDot(Quaternion actual, Quaternion expected,
                                                    float tolerance = kMathTolerance)
{
    float dot = Quaternion::Dot(actual, expected);
    if (std::fabs(static_cast<double>(std::fabs(dot)) - 1.0) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.ToString() << " and " << expected.ToString() << " have the dot product " << dot
           << ", not 1 or -1 (tolerance " << tolerance << ")";
}

/// The same rotation within `toleranceDegrees`, whichever sign the quaternions have.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float toleranceDegrees = 0.01f)
{
    float dot = Quaternion::Dot(actual.normalized(), expected.normalized());
    float degrees = std::acos(std::min(std::fabs(dot), 1.0f)) * 2.0f * 57.2957795f;
    if (degrees <= toleranceDegrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.ToString() << " differs from " << expected.ToString() << " by " << degrees << " degrees";
}

}
