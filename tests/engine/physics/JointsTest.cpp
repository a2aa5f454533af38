/*
 * Builds pairs of small boxes held by fixed, hinge or character joints, or single boxes jointed to
 * a fixed place in the world, and checks the poses they reach after a number of fixed steps. A
 * typical case starts with Restart, creates a kinematic anchor and a dynamic body, sets up the
 * joint, steps the world and compares position, angle or force. Joints can disappear during a
 * test, by breaking or by the loss of a body, so Ref handles are taken beforehand and asked
 * afterwards in place of plain references.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/IJointBreakHandler.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

// Used as a break limit that no load can exceed.
constexpr float kInf = Mathf::Infinity;

/// Counts the break notices of its object.
class BreakRecorder : public Behaviour, public IJointBreakHandler
{
public:
    // Keeps every reported value, so a test can check both that the joint broke exactly once and
    // how large the load was.
    void OnJointBreak(float breakForce) override { forces.push_back(breakForce); }
    std::vector<float> forces;
};

// Uses boxes half the usual size, so that bodies jointed 1 m apart do not touch each other.
class JointsTest : public PhysicsTestContext
{
protected:
    /// A 0.5 m box with a body at `position`.
    Rigidbody& Body(const Vector3& position, const RigidbodySettings& settings = {})
    {
        return Box(position, settings, {.size = {0.5f, 0.5f, 0.5f}, .name = "Body"});
    }
};

/// Signed rotation angle (degrees) of a rotation about one principal axis (0 x, 1 y, 2 z).
float AngleAbout(const Quaternion& q, int axis)
{
    // For a turn about one principal axis, this component is the sine of half the angle and w is
    // the cosine. A turn of 40 degrees about y has y = 0.342 and w = 0.940, and twice the arc
    // tangent gives 40 again.
    const float component = axis == 0 ? q.x : (axis == 1 ? q.y : q.z);
    float angle = 2.0f * std::atan2(component, q.w) * Mathf::Rad2Deg;
    // A quaternion and its negative describe the same rotation, but the negative one gives an
    // angle a full turn away. The 40 degrees above would come out as -320, and adding 360 brings
    // them back into the range from -180 to 180.
    if (angle > 180.0f)
        angle -= 360.0f;
    if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

}

TEST_F(JointsTest, FixedJointHoldsUnderItsLimitsAndBreaksOnceAbove)
{
    struct Case
    {
        const char* name;
        float mass;
        Vector3 anchor; // where the body hangs from, in its own space
        float breakForce;
        float breakTorque;
        bool breaks;
    };
    // The weight is mass * 9.81 N; hung 1 m to the side it also loads the joint with that
    // many newton metres.
    const Case cases[] = {
        {"unbreakable heavy weight", 100.0f, {0.0f, 1.0f, 0.0f}, kInf, kInf, false},
        {"under the force", 10.0f, {0.0f, 1.0f, 0.0f}, 200.0f, kInf, false},
        {"above the force", 100.0f, {0.0f, 1.0f, 0.0f}, 200.0f, kInf, true},
        {"torque under its limit", 10.0f, {-1.0f, 0.0f, 0.0f}, kInf, 200.0f, false},
        {"torque above its limit", 10.0f, {-1.0f, 0.0f, 0.0f}, kInf, 50.0f, true},
        {"side hang under the force", 10.0f, {-1.0f, 0.0f, 0.0f}, 200.0f, kInf, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        const Vector3 start{0.0f, 5.0f, 0.0f};
        // The anchor box sits exactly where the body's anchor point is in the world, and being
        // kinematic it does not give way under the load.
        Rigidbody& anchor = Body(start + c.anchor, {.isKinematic = true});
        Rigidbody& body = Body(start, {.mass = c.mass});
        auto& recorder = body.gameObject().AddComponent<BreakRecorder>();
        auto& joint = body.gameObject().AddComponent<FixedJoint>();
        joint.SetAnchor(c.anchor);
        joint.SetConnectedBody(&anchor);
        joint.SetBreakForce(c.breakForce);
        joint.SetBreakTorque(c.breakTorque);
        // A joint that breaks is destroyed, which leaves the plain reference dangling. The handle
        // then returns null and can be asked in either case.
        const Ref<FixedJoint> handle(joint);

        Step(50);
        if (c.breaks)
        {
            ASSERT_EQ(recorder.forces.size(), 1u);
            // The broken cases have one finite limit each, and the minimum picks it out from the
            // infinite one.
            EXPECT_GT(recorder.forces[0], std::min(c.breakForce, c.breakTorque));
            EXPECT_EQ(handle.TryGet(), nullptr);
            // One second of free fall is about 4.9 m, so a drop of more than 2 m shows that the
            // body was really let go, even if the joint held for the first few steps.
            EXPECT_LT(body.transform().position().y, start.y - 2.0f);
        }
        else
        {
            EXPECT_TRUE(recorder.forces.empty());
            ASSERT_NE(handle.TryGet(), nullptr);
            EXPECT_LT(Vector3::Distance(body.transform().position(), start), 0.02f);
            EXPECT_LT(Quaternion::Angle(body.transform().rotation(), Quaternion::identity), 1.0f);
            // At rest, the joint carries the whole weight upwards: 98.1 N for a mass of 10, with 5
            // percent allowed either way.
            EXPECT_NEAR(joint.currentForce().y, c.mass * 9.81f, 0.05f * c.mass * 9.81f);
        }
    }
}

TEST_F(JointsTest, DestroyingEitherSideRemovesTheJointCleanly)
{
    enum class Target
    {
        OwnObject,
        ConnectedObject,
        OwnBody,
        ConnectedBody,
        Joint
    };
    struct Case
    {
        const char* name;
        Target target;
        // False where the jointed body itself is destroyed, so there is nothing left whose fall
        // could be measured.
        bool ownBodyFalls; // the jointed body survives and is free
    };
    const Case cases[] = {
        {"own object", Target::OwnObject, false},
        {"connected object", Target::ConnectedObject, true},
        {"own body component", Target::OwnBody, false},
        {"connected body component", Target::ConnectedBody, true},
        {"the joint itself", Target::Joint, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        Rigidbody& anchor = Body({0.0f, 6.0f, 0.0f}, {.isKinematic = true});
        Rigidbody& body = Body({0.0f, 5.0f, 0.0f});
        auto& joint = body.gameObject().AddComponent<FixedJoint>();
        joint.SetConnectedBody(&anchor);
        // A second joint on the anchor side, so both directions of the lookup are exercised.
        auto& back = anchor.gameObject().AddComponent<HingeJoint>();
        back.SetConnectedBody(&body);
        // The switch below may destroy any of these, so their fate is read through handles only.
        const Ref<FixedJoint> handle(joint);
        const Ref<HingeJoint> backHandle(back);
        const Ref<Rigidbody> bodyHandle(body);
        Step(5);
        // The joint must be active before something is destroyed, otherwise its later absence
        // would prove nothing.
        ASSERT_TRUE(joint.IsInWorld());

        switch (c.target)
        {
        case Target::OwnObject:
            Object::Destroy(body.gameObject());
            break;
        case Target::ConnectedObject:
            Object::Destroy(anchor.gameObject());
            break;
        // Only the component goes and the object stays, but the joints need the body and have to
        // go with it.
        case Target::OwnBody:
            Object::Destroy(body);
            break;
        case Target::ConnectedBody:
            Object::Destroy(anchor);
            break;
        // Both joints tie the same two bodies together, so both have to be destroyed here: either
        // one left over would go on holding the body up.
        case Target::Joint:
            Object::Destroy(joint);
            Object::Destroy(back);
            break;
        }
        // In 0.8 s a free body falls about 3.1 m, from 5 to about 1.9, which is clearly under the
        // limit of 3 used below.
        Step(40);
        EXPECT_EQ(handle.TryGet(), nullptr);
        EXPECT_EQ(backHandle.TryGet(), nullptr);
        if (c.ownBodyFalls)
        {
            ASSERT_NE(bodyHandle.TryGet(), nullptr);
            EXPECT_LT(body.transform().position().y, 3.0f);
        }
    }
}

TEST_F(JointsTest, KinematicSwitchOnEitherSideKeepsTheJoint)
{
    for (const bool switchOwn : {true, false})
    {
        SCOPED_TRACE(switchOwn ? "own body" : "connected body");
        Restart();
        Rigidbody& anchor = Body({0.0f, 6.0f, 0.0f}, {.isKinematic = true});
        Rigidbody& body = Body({0.0f, 5.0f, 0.0f});
        auto& joint = body.gameObject().AddComponent<FixedJoint>();
        joint.SetConnectedBody(&anchor);
        Step(5);

        // Own side: kinematic for a while, then dynamic again. Connected side: let the pair
        // fall together, then pin the anchor again.
        Rigidbody& switched = switchOwn ? body : anchor;
        // Flips the current state, so one pair of calls serves both cases: the body goes from
        // dynamic to kinematic and back, the anchor the other way round.
        switched.SetKinematic(!switched.isKinematic());
        Step(20);
        switched.SetKinematic(!switched.isKinematic());
        Step(40);

        ASSERT_TRUE(joint.IsInWorld());
        const Vector3 offset = body.transform().position() - anchor.transform().position();
        // The anchor may have moved, so the test compares the distance between the two and not a
        // place in the world. The joint must still hold the body 1 m below the anchor.
        EXPECT_LT(Vector3::Distance(offset, {0.0f, -1.0f, 0.0f}), 0.02f);
        if (!switchOwn)
        {
            // Twenty steps of free fall are about 0.8 m, which takes the anchor from 6 to about
            // 5.2.
            EXPECT_LT(anchor.transform().position().y, 5.5f); // it did fall while dynamic
        }
    }
}

TEST_F(JointsTest, HingeSwingsAboutItsAxisWithinItsLimits)
{
    struct Case
    {
        const char* name;
        bool useLimits;
        JointLimits limits;
    };
    const Case cases[] = {
        {"limited", true, {-40.0f, 10.0f}},
        {"free", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        // A horizontal pendulum: the body hangs 1 m along +x from a pivot at (0, 5, 0) and
        // falls by turning about +z, i.e. to negative angles.
        const Vector3 pivot{0.0f, 5.0f, 0.0f};
        // No connected body is set, so the hinge holds the body to a fixed point in the world. The
        // anchor of -1 along x, seen from the body at (1, 5, 0), is that pivot at (0, 5, 0).
        Rigidbody& body = Body(pivot + Vector3{1.0f, 0.0f, 0.0f});
        auto& hinge = body.gameObject().AddComponent<HingeJoint>();
        hinge.SetAnchor({-1.0f, 0.0f, 0.0f});
        hinge.SetAxis({0.0f, 0.0f, 1.0f});
        hinge.SetUseLimits(c.useLimits);
        hinge.SetLimits(c.limits);

        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 150; ++i)
        {
            Step(1);
            // The arm is measured from the positions alone and checked at every step: its length
            // must stay 1, it must stay in the plane of the swing, and its angle must match what
            // the hinge reports.
            const Vector3 arm = body.transform().position() - pivot;
            const float armAngle = std::atan2(arm.y, arm.x) * Mathf::Rad2Deg;
            ASSERT_NEAR(arm.magnitude(), 1.0f, 0.02f);
            ASSERT_NEAR(arm.z, 0.0f, 0.01f);
            ASSERT_NEAR(hinge.angle(), armAngle, 1.5f);
            lowest = std::min(lowest, armAngle);
            highest = std::max(highest, armAngle);
        }
        if (c.useLimits)
        {
            // The body has to reach the lower limit of -40, falling against it, and must not
            // bounce back beyond the upper limit of 10, with 3 degrees of tolerance for each.
            EXPECT_NEAR(lowest, c.limits.min, 3.0f);
            EXPECT_LT(highest, c.limits.max + 3.0f);
        }
        else
        {
            // Starting level, a free pendulum swings through the bottom at -90 and almost up to
            // level on the other side at -180.
            EXPECT_LT(lowest, -150.0f);
        }
    }
}

TEST_F(JointsTest, HingeMotorTurnsTheBodyAtItsTargetVelocity)
{
    // Without gravity and angular drag, the motor is the only thing that changes the spin.
    Rigidbody& body = Body({0.0f, 5.0f, 0.0f}, {.angularDrag = 0.0f, .useGravity = false});
    auto& hinge = body.gameObject().AddComponent<HingeJoint>();
    hinge.SetAxis({0.0f, 1.0f, 0.0f});
    hinge.SetMotor({.targetVelocity = 90.0f, .force = 50.0f});
    hinge.SetUseMotor(true);
    Step(25);
    EXPECT_NEAR(hinge.velocity(), 90.0f, 2.0f);
    EXPECT_NEAR(AngleAbout(body.transform().rotation(), 1), hinge.angle(), 1.0f);
    // At 90 degrees per second, 25 steps or 0.5 s make 45 degrees. The limit of 30 leaves room for
    // the time the motor needs to reach its speed.
    EXPECT_GT(hinge.angle(), 30.0f);
}

TEST_F(JointsTest, CharacterJointStopsTwistAndSwingAtTheirLimits)
{
    struct Case
    {
        const char* name;
        Vector3 torque;
        int axis; // the principal axis the body turns about
        float limit; // where it must stop (degrees, signed)
    };
    // axis x (twist) from -20 to 70; swing1 about y up to 40; swing2 about z up to 25.
    const Case cases[] = {
        {"twist forward", {1.0f, 0.0f, 0.0f}, 0, 70.0f},
        {"twist back", {-1.0f, 0.0f, 0.0f}, 0, -20.0f},
        {"swing1", {0.0f, 1.0f, 0.0f}, 1, 40.0f},
        {"swing2", {0.0f, 0.0f, -1.0f}, 2, -25.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        Rigidbody& body = Body({0.0f, 5.0f, 0.0f}, {.angularDrag = 2.0f, .useGravity = false});
        auto& joint = body.gameObject().AddComponent<CharacterJoint>();
        // Twist is about x and the first swing about y, which leaves z for the second swing. With
        // the body unrotated at the start, each torque in the table acts on just one of the three
        // limits.
        joint.SetAxis({1.0f, 0.0f, 0.0f});
        joint.SetSwingAxis({0.0f, 1.0f, 0.0f});
        joint.SetLowTwistLimit(-20.0f);
        joint.SetHighTwistLimit(70.0f);
        joint.SetSwing1Limit(40.0f);
        joint.SetSwing2Limit(25.0f);

        float furthest = 0.0f;
        for (int i = 0; i < 150; ++i)
        {
            // Applied again before every step, so the body is still being pushed against its stop
            // when the final angle is read.
            body.AddTorque(c.torque * 0.5f);
            Step(1);
            // The largest angle on the way is kept too, because a body could shoot far past its
            // limit and be back in place by the last step.
            furthest = std::max(furthest, std::abs(AngleAbout(body.transform().rotation(), c.axis)));
        }
        EXPECT_NEAR(AngleAbout(body.transform().rotation(), c.axis), c.limit, 3.0f);
        EXPECT_LT(furthest, std::abs(c.limit) + 5.0f);
        // The joint limits the turning but must not let the body drift: its centre stays where it
        // was.
        EXPECT_LT(Vector3::Distance(body.transform().position(), {0.0f, 5.0f, 0.0f}), 0.01f);
    }
}

TEST_F(JointsTest, RearmingAtANewPoseHoldsThatPose)
{
    enum class Rearm
    {
        None,
        ResetFromPose,
        ReconnectSameBody
    };
    struct Case
    {
        const char* name;
        Rearm rearm;
    };
    const Case cases[] = {
        {"not re-armed: pulled back", Rearm::None},
        {"reset from the pose", Rearm::ResetFromPose},
        {"same body connected again", Rearm::ReconnectSameBody},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        const Vector3 start{0.0f, 5.0f, 0.0f};
        Rigidbody& anchor = Body({0.0f, 6.0f, 0.0f}, {.isKinematic = true});
        Rigidbody& body = Body(start);
        auto& joint = body.gameObject().AddComponent<FixedJoint>();
        joint.SetConnectedBody(&anchor);
        Step(5);

        const Vector3 moved{0.6f, 4.8f, 0.3f};
        const Quaternion turned = Quaternion::Euler(0.0f, 0.0f, 30.0f);
        // Moves the body away from the pose the joint holds, in both place and rotation, while the
        // joint is still active.
        body.transform().SetPositionAndRotation(moved, turned);
        // Both ways of re-arming make the joint take the current pose as the one to hold.
        // Connecting the same body again must therefore not be skipped as a call that changes
        // nothing.
        if (c.rearm == Rearm::ResetFromPose)
            joint.ResetConnectedAnchorFromPose();
        else if (c.rearm == Rearm::ReconnectSameBody)
            joint.SetConnectedBody(&anchor);
        Step(100);

        // Without re-arming, the joint pulls the body back to the pose it had when the two were
        // connected.
        const bool held = c.rearm != Rearm::None;
        const Vector3 expected = held ? moved : start;
        const Quaternion expectedRotation = held ? turned : Quaternion::identity;
        EXPECT_LT(Vector3::Distance(body.transform().position(), expected), 0.02f);
        EXPECT_LT(Quaternion::Angle(body.transform().rotation(), expectedRotation), 1.0f);
    }
}

TEST_F(JointsTest, JointedBodiesCollideOnlyWhenAsked)
{
    for (const bool enableCollision : {false, true})
    {
        SCOPED_TRACE(enableCollision);
        Restart();
        // The two 0.5 m boxes overlap by 0.3 m at rest.
        Rigidbody& anchor = Body({0.0f, 6.0f, 0.0f}, {.isKinematic = true});
        Rigidbody& body = Body({0.0f, 5.8f, 0.0f});
        auto& joint = body.gameObject().AddComponent<FixedJoint>();
        joint.SetConnectedBody(&anchor);
        // With collision on, the contact and the joint work against each other, one pushing the
        // boxes apart and the other holding them in the overlap.
        joint.SetEnableCollision(enableCollision);
        Step(30);
        if (enableCollision)
        {
            // Full separation would put the centre at 6 - 0.5 = 5.5, but the joint pulls back
            // towards 5.8, so the test asks only for a clear shift downwards.
            EXPECT_LT(body.transform().position().y, 5.7f); // pushed out of the overlap
        }
        else
        {
            EXPECT_NEAR(body.transform().position().y, 5.8f, 0.01f);
        }
    }
}

}
