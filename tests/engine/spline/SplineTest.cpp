/*
 * Checks arc-length evaluation, nearest points and travel of a Spline, then a SplineFollower
 * moving along one held by a SplineContainer. Circle gives the tests a curve whose length, points
 * and tangents are known from trigonometry, so results are compared with formulas rather than
 * recorded numbers. The follower tests share a fixture that puts three quarters of that circle on
 * an object away from the origin; they set the follower up, let Frames run the engine, then
 * compare percent and position with speed times time.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/spline/SplineContainer.h"
#include "engine/spline/SplineFollower.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::NearEach;
constexpr float kCircleHandle = 0.5523f;

/// A closed circle of radius r in the xz-plane through (r, 0, 0), (0, 0, r), (-r, 0, 0),
/// (0, 0, -r): counter-clockwise seen from above, angle measured from +x towards +z.
Spline Circle(float r)
{
    std::vector<BezierKnot> knots;
    for (int i = 0; i < 4; ++i)
    {
        // Knot i sits at i quarter turns: i = 1 gives 90 degrees, position (0, 0, r) and an
        // outgoing handle along -x. Both handles are offsets from the knot, opposite and equally
        // long, which leaves no corner there.
        const float a = static_cast<float>(i) * Mathf::PI / 2.0f;
        const Vector3 position{r * std::cos(a), 0.0f, r * std::sin(a)};
        const Vector3 along = Vector3{-std::sin(a), 0.0f, std::cos(a)} * (kCircleHandle * r);
        knots.emplace_back(position, -along, along);
    }
    return Spline(std::move(knots), true);
}

TEST(SplineTest, FourKnotCircleHasTheLengthOfACircle)
{
    for (float r : {1.0f, 10.0f, 250.0f})
    {
        const Spline circle = Circle(r);
        EXPECT_NEAR(circle.GetLength(), 2.0f * Mathf::PI * r, 2.0f * Mathf::PI * r * 0.001f) << "r " << r;
    }
}

TEST(SplineTest, EvaluationIsByArcLength)
{
    const float r = 10.0f;
    const Spline circle = Circle(r);
    for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.85f})
    {
        SCOPED_TRACE(t);
        // A fraction t of the length is the same fraction of the full turn, so t = 0.1 must land
        // at 36 degrees. A Bezier parameter does not advance evenly with distance, so t has to be
        // mapped by length.
        const float a = t * 2.0f * Mathf::PI;
        EXPECT_TRUE(NearEach(circle.EvaluatePosition(t), {r * std::cos(a), 0, r * std::sin(a)}, r * 0.003f));
        EXPECT_TRUE(NearEach(circle.EvaluateTangent(t), {-std::sin(a), 0, std::cos(a)}, 0.003f));
        EXPECT_TRUE(NearEach(circle.EvaluateUpVector(t), Vector3::up, 1e-4f));
    }
    // Closed: t wraps; the end meets the start.
    EXPECT_TRUE(NearEach(circle.EvaluatePosition(1.25f), circle.EvaluatePosition(0.25f), 1e-3f));
    EXPECT_TRUE(NearEach(circle.EvaluatePosition(1.0f), circle.EvaluatePosition(0.0f), 1e-3f));
}

TEST(SplineTest, NearestPointOfAnOutsidePointLiesOnTheCircleAtItsAngle)
{
    const float r = 10.0f;
    const Spline circle = Circle(r);
    for (float degrees : {0.0f, 17.0f, 90.0f, 135.0f, 200.0f, 359.0f})
    {
        SCOPED_TRACE(degrees);
        const float a = degrees * Mathf::Deg2Rad;
        const Vector3 direction{std::cos(a), 0.0f, std::sin(a)};
        const SplineNearest nearest = circle.GetNearestPoint(direction * 25.0f + Vector3(0, 3, 0));
        EXPECT_TRUE(NearEach(nearest.position, direction * r, r * 0.001f));
        // The point is 25 out and 3 up from the centre, so 15 outward and 3 upward remain to the
        // circle: sqrt(225 + 9), about 15.3.
        EXPECT_NEAR(nearest.distance, std::sqrt(15.0f * 15.0f + 9.0f), 0.01f);
        const float expectedT = degrees / 360.0f;
        const float dt = std::fabs(nearest.t - expectedT);
        // t = 0 and t = 1 are the same point of the closed circle, so the shorter way round
        // counts: 0.9999 against 0 is an error of 0.0001.
        EXPECT_LT(std::min(dt, 1.0f - dt), 0.001f);
    }
}

TEST(SplineTest, TravelClampsOnAnOpenSplineAndWrapsOnAClosedOne)
{
    Spline line({BezierKnot({0, 0, 0}), BezierKnot({10, 0, 0})});
    EXPECT_NEAR(line.GetLength(), 10.0f, 1e-4f);
    // 3 units of 10 add 0.3 to t; the next two steps would reach 1.4 and -0.4 and stop at the ends
    // of the line.
    EXPECT_NEAR(line.Travel(0.2f, 3.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(line.Travel(0.9f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(line.Travel(0.1f, -5.0f), 0.0f);
    EXPECT_TRUE(NearEach(line.EvaluatePosition(2.0f), {10, 0, 0}, 1e-5f));

    // Closing adds the segment back to the first knot, so the length doubles and must be measured
    // anew. Travelling 4 of 20 units from 0.9 gives 1.1, which wraps to 0.1; going back from 0.1
    // gives -0.1, which wraps to 0.9.
    line.SetClosed(true);
    EXPECT_NEAR(line.GetLength(), 20.0f, 1e-4f);
    EXPECT_NEAR(line.Travel(0.9f, 4.0f), 0.1f, 1e-5f);
    EXPECT_NEAR(line.Travel(0.1f, -4.0f), 0.9f, 1e-5f);
}

TEST(SplineTest, AutoSmoothKnotsPassThroughEveryKnotWithoutCorners)
{
    std::vector<BezierKnot> knots;
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(5, 2, 5), Vector3(10, 0, 0), Vector3(15, -1, 5)})
    {
        knots.emplace_back(p);
        knots.back().mode = KnotTangentMode::AutoSmooth;
    }
    const Spline path(knots);
    for (const BezierKnot& k : knots)
        EXPECT_LT(path.GetNearestPoint(k.position).distance, 1e-3f);
    // Directions just before and after an inner knot agree.
    const float atKnot = path.GetNearestPoint(knots[1].position).t;
    const Vector3 before = path.EvaluateTangent(atKnot - 1e-4f);
    const Vector3 after = path.EvaluateTangent(atKnot + 1e-4f);
    // For unit tangents, a dot product above 0.999 means less than 2.6 degrees between them.
    EXPECT_GT(Vector3::Dot(before, after), 0.999f);
}

TEST(SplineTest, DegenerateSplinesAnswerWithoutFailing)
{
    Spline empty;
    EXPECT_EQ(empty.GetLength(), 0.0f);
    EXPECT_EQ(empty.EvaluatePosition(0.5f), Vector3::zero);
    Spline single({BezierKnot({1, 2, 3})});
    EXPECT_EQ(single.EvaluatePosition(0.7f), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(single.GetNearestPoint({1, 2, 7}).distance, 4.0f);
    // Two knots in one place have no length between them, so a distance cannot be turned into a
    // share of it; Travel leaves t as it was.
    Spline coincident({BezierKnot({1, 1, 1}), BezierKnot({1, 1, 1})});
    EXPECT_EQ(coincident.EvaluatePosition(0.5f), Vector3(1, 1, 1));
    EXPECT_EQ(coincident.Travel(0.25f, 3.0f), 0.25f);

    // A doubled knot at either end still gives the path's direction there.
    Spline doubledStart({BezierKnot({0, 0, 0}), BezierKnot({0, 0, 0}), BezierKnot({10, 0, 0})});
    Spline doubledEnd({BezierKnot({0, 0, 0}), BezierKnot({10, 0, 0}), BezierKnot({10, 0, 0})});
    for (const Spline* s : {&doubledStart, &doubledEnd})
    {
        EXPECT_NEAR(s->GetLength(), 10.0f, 1e-4f);
        // At the doubled end the two knots differ by zero, so the direction has to come from the
        // segment that has length.
        for (float t : {0.0f, 0.5f, 1.0f})
            EXPECT_TRUE(NearEach(s->EvaluateTangent(t), Vector3::right, 1e-5f));
    }
}

class SplineFollowerTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        tests::EngineTest::SetUp();
        auto& path = GameObject::Create("Path");
        // Off the origin, so a follower that used the path's local positions would end up 100
        // units away.
        path.transform().SetPosition({100, 0, 0});
        container = &path.AddComponent<SplineContainer>();
        container->spline() = Circle(kRadius);
        // Opening drops the segment from the last knot to the first; three quarter turns stay,
        // about 47.1 units.
        container->spline().SetClosed(false); // the circle as an open path from its first knot
        follower = &GameObject::Create("Rat").AddComponent<SplineFollower>();
        follower->SetContainer(container);
        follower->SetFollowSpeed(kSpeed);
    }

    static constexpr float kRadius = 10.0f;
    static constexpr float kSpeed = 6.0f;
    SplineContainer* container = nullptr;
    SplineFollower* follower = nullptr;
};

TEST_F(SplineFollowerTest, MovesSpeedTimesTimeAlongThePathInWorldSpace)
{
    const float length = container->CalculateLength();
    Frames(60); // 1 s
    EXPECT_NEAR(follower->percent() * length, kSpeed * 1.0f, 0.01f);
    // On a circle the angle is distance over radius: 0.6 radians, which puts the follower near
    // (108.25, 0, 5.65).
    const float a = kSpeed / kRadius; // radians travelled
    EXPECT_TRUE(NearEach(follower->transform().position(),
                         {100 + kRadius * std::cos(a), 0, kRadius * std::sin(a)}, 0.03f));

    follower->SetAlignment(SplineAlignment::Tangent);
    Frames(1);
    const Vector3 forward = follower->transform().forward();
    EXPECT_TRUE(
        NearEach(forward, container->EvaluateTangent(static_cast<float>(follower->percent())), 1e-3f));

    follower->SetFollow(false);
    const double stopped = follower->percent();
    Frames(10);
    EXPECT_EQ(follower->percent(), stopped);
}

TEST_F(SplineFollowerTest, LoopModesDecideWhatHappensAtTheEnd)
{
    struct Case
    {
        SplineLoopMode mode;
        double percentAfter; // after 1 s from percent 0.9
        int direction;
        int endNotices; // over 3 s
    };
    const float length = container->CalculateLength();
    const double step = kSpeed / length; // percent per second
    // One second moves 6 / 47.1, about 0.127, so 0.9 becomes 1.027: Once stops at 1, Loop goes on
    // at 0.027 and PingPong turns back to 0.973. No case sets the direction, so PingPong, which
    // leaves it at -1, comes last.
    const Case cases[] = {
        {SplineLoopMode::Once, 1.0, 1, 1},
        {SplineLoopMode::Loop, 0.9 + step - 1.0, 1, 1},
        {SplineLoopMode::PingPong, 1.0 - (0.9 + step - 1.0), -1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        follower->SetLoopMode(c.mode);
        follower->SetPercent(0.9);
        int ends = 0;
        int begins = 0;
        Connection end = follower->onEndReached().Connect([&] { ++ends; });
        Connection begin = follower->onBeginReached().Connect([&] { ++begins; });
        Frames(60);
        EXPECT_NEAR(follower->percent(), c.percentAfter, 1e-3);
        EXPECT_EQ(follower->direction(), c.direction);
        // Two more seconds bring neither Loop (about 0.28) nor PingPong (about 0.72) to an end
        // again. Once stands at its end without reporting it a second time, and Loop's wrap does
        // not count as reaching the beginning.
        Frames(120);
        EXPECT_EQ(ends, c.endNotices);
        EXPECT_EQ(begins, 0);
    }
}

TEST_F(SplineFollowerTest, ProjectsAWorldPointAndReportsAMissingSpline)
{
    const SplineNearest nearest = container->GetNearestPoint({100, 0, 30});
    EXPECT_NEAR(nearest.t, 1.0f / 3.0f, 1e-3f); // a quarter turn of the three-quarter path
    EXPECT_TRUE(NearEach(nearest.position, {100, 0, kRadius}, 0.01f));
    EXPECT_NEAR(nearest.distance, 20.0f, 0.01f);

    // The container has one spline, so index 3 names none: evaluation gives zero without the
    // container's own offset, and the follower stays at its start.
    EXPECT_EQ(container->EvaluatePosition(0.5f, 3), Vector3::zero);
    follower->SetContainer(container, 3);
    Frames(5);
    EXPECT_EQ(follower->percent(), 0.0);
}

}
}
