/*
 * Checks how a transform's local values, its parents and its world pose fit together, along with
 * the order of siblings. Each test builds a small hierarchy in a new scene, changes it through one
 * side (world or local) and reads the result back from the other. Expected vectors follow from yaw
 * 90 turning forward into right, and right into back.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::NearEach;
using tests::SameRotationByDot;

class TransformTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base SetUp runs first; the scene made here holds the created objects, whose roots
        // are counted through GetActiveScene() further down.
        SceneManager::CreateScene("Test");
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents)
{
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("Child", &parent).transform();
    child.SetLocalPosition({0, 0, 1});

    // Yaw 90 turns local forward into world right; the parent's scale doubles the offset.
    EXPECT_TRUE(NearEach(child.position(), {12, 0, 0}));
    EXPECT_TRUE(NearEach(child.forward(), Vector3::right));
    EXPECT_TRUE(NearEach(child.lossyScale(), {2, 2, 2}));
    // The way back: (12,0,0) minus the parent's (10,0,0) is (2,0,0), undoing the yaw gives
    // (0,0,2), and halving for the scale gives (0,0,1).
    EXPECT_TRUE(NearEach(parent.InverseTransformPoint(child.position()), {0, 0, 1}));
    // A direction is only rotated and keeps its length, while a vector is scaled as well, so the
    // same forward comes out as length 1 here and 2 below. Neither takes the parent's position.
    EXPECT_TRUE(NearEach(parent.TransformDirection(Vector3::forward), Vector3::right));
    EXPECT_TRUE(NearEach(parent.TransformVector(Vector3::forward), {2, 0, 0}));
    EXPECT_TRUE(NearEach(parent.InverseTransformVector({2, 0, 0}), Vector3::forward));

    // The world offset from the parent is (0,4,0); yaw leaves y alone and the scale of 2 halves it
    // to a local (0,2,0).
    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(NearEach(child.localPosition(), {0, 2, 0}));
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY)
{
    Transform& t = GameObject::Create("T").transform();
    t.SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(NearEach(t.forward(), Vector3::down)); // pitch down
    t.SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(NearEach(t.right(), Vector3::up)); // roll left
    // With the yaw applied first, right would end up pointing back, and the roll about z would
    // leave it there; so this case tells the two orders apart.
    t.SetEulerAngles({0, 90, 90});
    // Roll first (right -> up), then yaw (leaves up alone): right stays up.
    EXPECT_TRUE(NearEach(t.right(), Vector3::up));
    EXPECT_TRUE(NearEach(t.forward(), Vector3::right));
}

TEST_F(TransformTest, LookAtPointsForwardWithUpNearWorldUp)
{
    Transform& t = GameObject::Create("T").transform();
    t.SetPosition({1, 1, 1});
    t.LookAt(Vector3{1, 1, 5});
    EXPECT_TRUE(SameRotationByDot(t.rotation(), Quaternion::identity));
    // The target lies at (-4,0,0) from the transform, a level direction, so up can match world up
    // exactly.
    t.LookAt(Vector3{-3, 1, 1});
    EXPECT_TRUE(NearEach(t.forward(), Vector3::left));
    EXPECT_TRUE(NearEach(t.up(), Vector3::up));
    EXPECT_TRUE(SameRotationByDot(t.rotation(), Quaternion::LookRotation(Vector3::left)));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues)
{
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 180, 0));
    Transform& item = GameObject::Create("Item").transform();
    item.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 30, 0));

    item.SetParent(&parent); // world pose stays
    EXPECT_TRUE(NearEach(item.position(), {1, 2, 3}));
    EXPECT_TRUE(SameRotationByDot(item.rotation(), Quaternion::Euler(0, 30, 0)));
    // The offset from the parent is (1,-3,3), and undoing a yaw of 180 negates x and z.
    EXPECT_TRUE(NearEach(item.localPosition(), {-1, -3, -3}));
    EXPECT_EQ(item.parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1);

    item.SetParent(nullptr, false); // local values stay
    EXPECT_TRUE(NearEach(item.position(), {-1, -3, -3}));
    // Detached, the item is a root beside Parent, hence two.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2);

    // A cycle is refused and nothing moves.
    item.SetParent(&parent);
    // Created after the valid SetParent, so the single message counted below belongs to the
    // refused one.
    LogRecorder logs;
    parent.SetParent(&item);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(logs.messages.size(), 1u);
}

TEST_F(TransformTest, SiblingOrder)
{
    Transform& parent = GameObject::Create("Parent").transform();
    Transform& a = GameObject::Create("A", &parent).transform();
    Transform& b = GameObject::Create("B", &parent).transform();
    Transform& c = GameObject::Create("C", &parent).transform();
    // The children go from A, B, C to C, A, B, and then to C, B, A once A is moved last.
    c.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(1), &b);
    EXPECT_EQ(parent.GetChild(2), &a);
    EXPECT_TRUE(a.IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(a));
    EXPECT_EQ(&a.root(), &parent);
}

}
}
