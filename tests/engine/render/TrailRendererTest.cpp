/*
 * Checks how the trail and line components keep their point lists, through their getters and
 * without drawing. The trail test steps an object through fixed 0.1 s frames so that the ages of
 * its points are known; its stages build on each other, each count depending on the points left by
 * the stage before. The line test sets points directly and reads back positions, bounds and width.
 */
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class TrailRendererTest : public tests::EngineTest
{
protected:
    /// Moves the object 0.5 units along +x per frame of 0.1 s.
    void Move(Transform& t, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            t.Translate({0.5f, 0, 0}, Space::World);
            Frames(1, 0.1f);
        }
    }
};

TEST_F(TrailRendererTest, PointsOlderThanTheTrailTimeExpire)
{
    auto& go = GameObject::Create("Sled");
    auto& trail = go.AddComponent<TrailRenderer>();
    // 0.45 lies between two multiples of the frame time, so rounding in the summed times cannot
    // tip a point over the limit.
    trail.SetTime(0.45f);
    trail.SetMinVertexDistance(0.1f);

    Move(go.transform(), 20);
    // Points of the last 0.45 s survive: this frame's and the four before it.
    EXPECT_EQ(trail.positionCount(), 5);
    EXPECT_EQ(trail.GetPosition(trail.positionCount() - 1), go.transform().position());
    EXPECT_LT(trail.GetPosition(0).x, trail.GetPosition(1).x);

    // Standing still adds nothing; the trail runs out behind the object.
    Frames(3, 0.1f);
    // The two newest points are now about 0.3 and 0.4 s old; the next is past 0.45.
    EXPECT_EQ(trail.positionCount(), 2);
    trail.SetEmitting(false);
    Move(go.transform(), 6);
    EXPECT_EQ(trail.positionCount(), 0);

    trail.SetEmitting(true);
    Move(go.transform(), 2);
    EXPECT_EQ(trail.positionCount(), 2);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailRendererTest, LinePointsAreBoundedInWorldSpaceAndIndexErrorsAreRefused)
{
    auto& go = GameObject::Create("BestScoreLine");
    go.transform().SetPosition({0, 0, 100});
    auto& line = go.AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(0, {-128, 0, 0});
    line.SetPosition(2, {128, 2, 0});
    // Index 3 is one past the last of three points, so this must change neither count nor bounds.
    line.SetPosition(3, {999, 999, 999});
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(1), Vector3::zero);
    EXPECT_EQ(line.bounds().max(), Vector3(128, 2, 0));

    line.SetUseWorldSpace(false);
    EXPECT_EQ(line.bounds().max(), Vector3(128, 2, 100));
    line.SetStartWidth(1.0f);
    line.SetEndWidth(0.0f);
    // Width runs linearly from start to end: 1 + (0 - 1) × 0.25 = 0.75.
    EXPECT_FLOAT_EQ(line.WidthAt(0.25f), 0.75f);
}

}
}
