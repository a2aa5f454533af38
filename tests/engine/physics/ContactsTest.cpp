/*
 * Checks which contact notices objects hear, in what order and with what data, while pairs touch,
 * part, are ignored, are destroyed or move to another body. ContactRecorder components store the
 * notices, and Sequence gives them as letters, E for enter, S for stay and X for exit, with
 * repeated letters folded into one. Tests therefore compare a short string for the order and look
 * at single notices for step, normal, impulse and collider. Where a recorder may die during a
 * test, a sink vector outside it receives the notices. Tests with several cases build a new world
 * for each, and some also check fast bodies against thin walls and sliding over seams.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/physics/ContactRecorder.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

// Adds a short way to listen to an object through whichever of its components a test has at hand.
class ContactsTest : public PhysicsTestContext
{
protected:
    // Each call adds one more recorder, even on an object that already has one, so two recorders
    // on the same object can start listening at different times.
    static ContactRecorder& LogOn(Component& component)
    {
        return component.gameObject().AddComponent<ContactRecorder>();
    }
};

}

TEST_F(ContactsTest, RestingBoxEntersOnceStaysEveryStepAndExitsWhenLifted)
{
    BoxCollider& ground = Ground();
    ContactRecorder& groundLog = LogOn(ground);
    Rigidbody& box = Box({0.0f, 0.8f, 0.0f});
    ContactRecorder& boxLog = LogOn(box);
    // Four seconds at 0.02 s a step, enough to fall 0.3 m, settle and go to sleep.
    Step(200);

    // Asleep by now, and still touching every step.
    EXPECT_TRUE(box.IsSleeping());
    // This has to stop the test on failure, because the enter notice is dereferenced just below.
    ASSERT_EQ(boxLog.Sequence(), "ES");
    EXPECT_EQ(groundLog.Sequence(), "ES");
    const std::int64_t enterStep = boxLog.First('E')->step;
    // One notice per step with both ends counted: an enter at step 15 and a last step of 200 would
    // make 200 - 15 + 1 = 186 notices. A step skipped during sleep would show up as a smaller
    // number, which the folded sequence would hide.
    EXPECT_EQ(static_cast<std::int64_t>(boxLog.notices.size()), Loop::fixedStepCount() - enterStep + 1);
    EXPECT_EQ(boxLog.notices.back().step, Loop::fixedStepCount());
    EXPECT_EQ(boxLog.notices.back().other, &ground);
    // The normal points from the other collider into the receiver, so the same contact is up for
    // the box and down for the ground.
    EXPECT_TRUE(Near(boxLog.notices.back().normal, Vector3::up, 1e-3f));
    EXPECT_TRUE(Near(groundLog.notices.back().normal, Vector3::down, 1e-3f));
    // Resting: the ground holds the box up with m·g·dt each step.
    EXPECT_NEAR(boxLog.notices.back().impulse.y, 9.81f * kStep, 0.02f);

    // Allowing a layer pair again re-adds the objects of those layers to the broadphase: the
    // sleeping pair loses its Bullet contact points, not its contact.
    Physics::IgnoreLayerCollision(0, 5);
    Physics::IgnoreLayerCollision(0, 5, false);
    // The unchanged sequence shows that the pair neither ended nor began again, and the step of
    // the last notice shows that the stays went on.
    Step(5);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(boxLog.Sequence(), "ES");
    EXPECT_EQ(boxLog.notices.back().step, Loop::fixedStepCount());

    // The box is moved out of contact without passing through the space between. In the next 10
    // steps it falls only about 0.2 m, so it cannot land again and add a second enter.
    box.SetPosition({0.0f, 3.0f, 0.0f});
    Step(10);
    EXPECT_EQ(boxLog.Sequence(), "ESX");
    EXPECT_EQ(groundLog.Sequence(), "ESX");
    EXPECT_EQ(boxLog.notices.back().other, &ground);
    EXPECT_EQ(groundLog.notices.back().other, box.gameObject().GetComponent<BoxCollider>());
}

TEST_F(ContactsTest, HeadOnHitSignsForBothReceivers)
{
    struct Case
    {
        const char* name;
        bool targetHasBody;
        // With a mass of 1 and a speed of 5, the mover gives up 2.5 to a resting body of the same
        // mass, or all 5 to a wall.
        float expectedImpulse; // m·Δv of the mover: equal masses share the speed, a wall stops it
    };
    const Case cases[] = {{"resting body", true, 2.5f}, {"static wall", false, 5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case gets its own world by calling the fixture's hooks directly, in addition to
        // the calls the test framework makes around the whole test.
        SetUp();
        // Without gravity or a floor, the hit is the only source of impulses, so their sum can be
        // compared with the expected value.
        Physics::SetGravity(Vector3::zero);
        Rigidbody& mover = Box({-2.0f, 0.0f, 0.0f}, {.angularDrag = 0.0f});
        mover.SetVelocity({5.0f, 0.0f, 0.0f});
        GameObject& target = GameObject::Create("Target");
        target.AddComponent<BoxCollider>();
        if (c.targetHasBody)
            target.AddComponent<Rigidbody>();
        ContactRecorder& moverLog = LogOn(mover);
        ContactRecorder& targetLog = target.AddComponent<ContactRecorder>();
        // The unit boxes start with a gap of 1 m, which the mover crosses in 0.2 s or 10 steps.
        // The other steps let the solver finish its response.
        Step(40);

        struct Receiver
        {
            ContactRecorder* log;
            Vector3 normal; // from the other into the receiver
        };
        // The mover arrives from the left, so the normal into it points left and the normal into
        // the target points right. All expected vectors below are built from this one direction.
        for (const Receiver& r : {Receiver{&moverLog, Vector3::left}, Receiver{&targetLog, Vector3::right}})
        {
            const ContactNotice* enter = r.log->First('E');
            ASSERT_NE(enter, nullptr);
            EXPECT_TRUE(Near(enter->normal, r.normal, 1e-3f));
            // The approach speed, seen from the receiver: other minus this, before the response.
            EXPECT_TRUE(Near(enter->relativeVelocity, r.normal * 5.0f, 1e-3f));
            // For the mover, the velocity is 0 - 5 = -5 along x and its normal is -1, for the
            // target both signs flip, so the product is 5 for both. A positive value means the two
            // were approaching.
            EXPECT_GT(Vector3::Dot(enter->relativeVelocity, enter->normal), 0.0f);
            // The solver's impulses push each receiver away from the other.
            EXPECT_TRUE(Near(r.log->TotalImpulse(), r.normal * c.expectedImpulse, 0.1f * c.expectedImpulse));
        }
        TearDown();
    }
}

TEST_F(ContactsTest, IgnoredPairEndsWithAnExitAndCollidesAgainOnceCleared)
{
    BoxCollider& ground = Ground();
    Rigidbody& box = Box({0.0f, 0.6f, 0.0f});
    BoxCollider& boxCollider = *box.gameObject().GetComponent<BoxCollider>();
    ContactRecorder& log = LogOn(box);
    Step(20);
    ASSERT_EQ(log.Sequence(), "ES");

    // From here on the box has nothing under it. In 30 steps, or 0.6 s, it falls about 1.8 m, well
    // past the -0.5 checked below.
    Physics::IgnoreCollision(boxCollider, ground);
    Step(30);
    EXPECT_LT(box.transform().position().y, -0.5f);
    EXPECT_EQ(log.Sequence(), "ESX");

    Physics::IgnoreCollision(boxCollider, ground, false);
    // The box is by now below the ground and falling, so it has to be put back above and stopped
    // before it can land again. The new landing counts as a new contact and adds a second E and S.
    box.SetPosition({0.0f, 1.0f, 0.0f});
    box.SetVelocity(Vector3::zero);
    Step(60);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(log.Sequence(), "ESXES");
}

TEST_F(ContactsTest, SleepingBodyExitsAndFallsWhenWhatItRestsOnStopsColliding)
{
    struct Case
    {
        const char* name;
        // Takes away the support in one of several ways without touching the box's body, so the
        // physics has to wake the body by itself.
        std::function<void(BoxCollider& ground, BoxCollider& box)> change;
    };
    const Case cases[] = {
        {"pair ignored",
         [](BoxCollider& ground, BoxCollider& box) { Physics::IgnoreCollision(box, ground); }},
        {"layers stop colliding", [](BoxCollider&, BoxCollider&) { Physics::IgnoreLayerCollision(0, 3); }},
        {"ground disabled", [](BoxCollider& ground, BoxCollider&) { ground.SetEnabled(false); }},
        {"ground destroyed", [](BoxCollider& ground, BoxCollider&) { Object::Destroy(ground.gameObject()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider& ground = Ground();
        Rigidbody& box = Box({0.0f, 0.6f, 0.0f});
        // Layer 3 matters only to the case that turns off collisions between layers 0 and 3. The
        // other cases work the same on any layer that meets the ground.
        box.gameObject().SetLayer(3);
        ContactRecorder& log = LogOn(box);
        Step(150);
        // The case proves something only if the box is asleep: an awake box would fall anyway. A
        // sleeping one that was not woken would hang in the air and fail the height check.
        ASSERT_TRUE(box.IsSleeping());
        c.change(ground, *box.gameObject().GetComponent<BoxCollider>());
        Step(30);
        // The exit arrives in every case, also when the ground object no longer exists.
        EXPECT_EQ(log.Sequence(), "ESX");
        EXPECT_LT(box.transform().position().y, -0.5f);
        TearDown();
    }
}

TEST_F(ContactsTest, CallbacksMayDestroyDisableOrChangeWhatTheyTouch)
{
    using Action = std::function<void(ContactRecorder&, const Collision&)>;
    struct Case
    {
        const char* name;
        Action action; // run in the box's first OnCollisionEnter
        const char* boxSequence;
        const char* groundSequence;
    };
    // An object destroyed in its own callback hears nothing after the E, while the survivor still
    // gets its X. Disabling the collider or making the body kinematic leaves both objects alive,
    // so both hear the X. No case expects an S, because the change ends the pair before a stay is
    // due.
    const Case cases[] = {
        {"destroy own object",
         [](ContactRecorder& self, const Collision&) { Object::Destroy(self.gameObject()); }, "E", "EX"},
        {"destroy the other object",
         [](ContactRecorder&, const Collision& c) { Object::Destroy(c.gameObject()); }, "EX", "E"},
        {"disable own collider",
         [](ContactRecorder& self, const Collision&) {
             self.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
         },
         "EX", "EX"},
        {"switch own body to kinematic",
         [](ContactRecorder& self, const Collision&) {
             self.gameObject().GetComponent<Rigidbody>()->SetKinematic(true);
         },
         "EX", "EX"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider& ground = Ground();
        ContactRecorder& groundLog = LogOn(ground);
        Rigidbody& box = Box({0.0f, 0.6f, 0.0f});
        BoxCollider* boxCollider = box.gameObject().GetComponent<BoxCollider>();
        ContactRecorder& boxLog = LogOn(box);
        boxLog.onEnter = c.action;
        // Two of the cases destroy an object together with its recorder. These vectors belong to
        // the test, so what was heard can still be read afterwards.
        std::vector<ContactNotice> boxHits;
        std::vector<ContactNotice> groundHits;
        boxLog.sink = &boxHits;
        groundLog.sink = &groundHits;
        Step(40);
        EXPECT_EQ(Sequence(boxHits), c.boxSequence);
        EXPECT_EQ(Sequence(groundHits), c.groundSequence);
        // The survivor's exit names the collider that went (it still existed at the time).
        if (Sequence(groundHits) == "EX")
        {
            // In the first case the box is gone by now, so the pointer is only compared as an
            // address and must not be followed.
            EXPECT_EQ(groundHits.back().other, boxCollider);
        }
        TearDown();
    }
}

TEST_F(ContactsTest, ColliderFreedAtTheEndOfAFrameStillEndsItsPairs)
{
    // Both go after the frame's last dispatch and its Render sweep, and free the collider in
    // the same breath: the survivor hears the Exit while the collider is still whole.
    struct Case
    {
        const char* name;
        bool unloadScene; // else a delayed Destroy
    };
    for (const Case& c : {Case{"delayed destroy", false}, Case{"scene unloaded", true}})
    {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider& ground = Ground();
        ContactRecorder& groundLog = LogOn(ground);
        // The box is created while the second scene is active and so belongs to it. The ground and
        // its recorder belong to the first scene, survive the unloading and can report the exit.
        Scene& home = *SceneManager::GetActiveScene();
        Scene& level = SceneManager::CreateScene("Level");
        SceneManager::SetActiveScene(level);
        Rigidbody& box = Box({0.0f, 0.6f, 0.0f});
        // Kept only to be compared as an address, since the collider no longer exists at the time
        // of the check.
        const Collider* boxCollider = box.gameObject().GetComponent<BoxCollider>();
        SceneManager::SetActiveScene(home);
        Step(20);
        ASSERT_EQ(groundLog.Sequence(), "ES");

        if (c.unloadScene)
            SceneManager::UnloadSceneAsync(level);
        else
            Object::Destroy(box.gameObject(), 0.05f);
        // The delayed destroy is due after 0.05 s, which falls between the second and third step,
        // so 10 steps are enough for both cases.
        Step(10);
        EXPECT_EQ(groundLog.Sequence(), "ESX");
        EXPECT_EQ(groundLog.notices.back().other, boxCollider);
        TearDown();
    }
}

TEST_F(ContactsTest, CompoundChildReportsToItsObjectAndTheBodysAndEndsAloneWhenDisabled)
{
    BoxCollider& ground = Ground();
    ContactRecorder& groundLog = LogOn(ground);
    GameObject& sled = GameObject::Create("Sled");
    // The runners are 0.2 high, so their undersides start 0.2 m above the ground and the sled has
    // a short drop before it rests.
    sled.transform().SetPosition({0.0f, 0.3f, 0.0f});
    Rigidbody& body = sled.AddComponent<Rigidbody>();
    ContactRecorder& sledLog = sled.AddComponent<ContactRecorder>();
    sledLog.SetEnabled(false); // disabled behaviours still hear about contacts
    BoxCollider* runners[2];
    ContactRecorder* runnerLogs[2];
    for (int i = 0; i < 2; ++i)
    {
        GameObject& runner = GameObject::Create(i == 0 ? "Left" : "Right", &sled.transform());
        runner.transform().SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
        runners[i] = &runner.AddComponent<BoxCollider>();
        runners[i]->SetSize({0.5f, 0.2f, 1.0f});
        runnerLogs[i] = &runner.AddComponent<ContactRecorder>();
    }
    Step(150);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_EQ(runnerLogs[0]->Sequence(), "ES");
    EXPECT_EQ(runnerLogs[1]->Sequence(), "ES");
    // The sled has no collider of its own, yet it hears one enter for each runner, because the
    // body of both is on it.
    EXPECT_EQ(sledLog.Count('E'), 2);
    // A runner hears only about its own collider and not about its sibling, although both belong
    // to the same body.
    for (const ContactNotice& h : runnerLogs[0]->notices)
        EXPECT_EQ(h.self, runners[0]);

    // Only the left runner's pair may end. The right one has to go on without an exit and a new
    // enter, although the two share a body.
    runners[0]->SetEnabled(false);
    Step(5);
    EXPECT_EQ(runnerLogs[0]->Sequence(), "ESX");
    EXPECT_EQ(runnerLogs[1]->Sequence(), "ES");
    // A last notice from the current step proves that the stays never stopped, which the sequence
    // alone cannot show.
    EXPECT_EQ(runnerLogs[1]->notices.back().step, Loop::fixedStepCount());
    EXPECT_EQ(sledLog.Count('X'), 1);
    ASSERT_EQ(groundLog.Count('X'), 1);
    EXPECT_EQ(groundLog.First('X')->other, runners[0]);
    // The ground hears both pairs. Its exit names the left runner, and its latest notice is the
    // stay with the right one.
    EXPECT_EQ(groundLog.notices.back().other, runners[1]);
}

TEST_F(ContactsTest, ContinuousCollisionStopsAFastSphereAtAThinWall)
{
    struct Case
    {
        CollisionDetectionMode mode;
        bool stops;
    };
    // At 4 m per step the discrete ball stands at x 4 and then 8, so it is never tested near the
    // wall at 5, which is 0.05 thick. The continuous modes must find the wall between those two
    // positions.
    for (const Case& c :
         {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true},
          Case{CollisionDetectionMode::ContinuousDynamic, true}})
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SetUp();
        Physics::SetGravity(Vector3::zero);
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({5.0f, 0.0f, 0.0f});
        wall.AddComponent<BoxCollider>().SetSize({0.05f, 4.0f, 4.0f});
        GameObject& ball = GameObject::Create("Ball");
        ball.AddComponent<SphereCollider>().SetRadius(0.1f);
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        body.SetCollisionDetectionMode(c.mode);
        ContactRecorder& log = ball.AddComponent<ContactRecorder>();
        Step(1);
        body.SetVelocity({200.0f, 0.0f, 0.0f}); // 4 m per step
        Step(10);
        if (c.stops)
        {
            // The ball should stop with its surface at the near face: the wall's centre at 5, less
            // half its thickness and the ball's radius, makes 4.875.
            EXPECT_NEAR(ball.transform().position().x, 5.0f - 0.025f - 0.1f, 0.05f);
            ASSERT_NE(log.First('E'), nullptr);
            EXPECT_TRUE(Near(log.First('E')->normal, Vector3::left, 1e-3f));
            // Wall minus ball is 0 - 200, so the notice holds the speed from before the ball was
            // stopped.
            EXPECT_NEAR(log.First('E')->relativeVelocity.x, -200.0f, 1e-2f);
        }
        else
        {
            EXPECT_GT(ball.transform().position().x, 6.0f);
            EXPECT_TRUE(log.notices.empty());
        }
        TearDown();
    }
}

TEST_F(ContactsTest, ContinuousCollisionPassesAWallThatEveryColliderOfTheBodyIgnores)
{
    Physics::SetGravity(Vector3::zero);
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({5.0f, 0.0f, 0.0f});
    BoxCollider& wallCollider = wall.AddComponent<BoxCollider>();
    wallCollider.SetSize({0.05f, 4.0f, 4.0f});
    GameObject& rider = GameObject::Create("Rider");
    // One body carries two colliders, one on its own object and one on a child. The sweep moves
    // the whole body, but the ignored pairs are set for single colliders, so both have to be
    // ignored before the body may pass.
    Rigidbody& body = rider.AddComponent<Rigidbody>();
    body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    SphereCollider& torso = rider.AddComponent<SphereCollider>();
    torso.SetRadius(0.1f);
    GameObject& head = GameObject::Create("Head");
    // With false the child does not keep its world pose, and the next line sets its place relative
    // to the rider.
    head.transform().SetParent(&rider.transform(), false);
    head.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    SphereCollider& headCollider = head.AddComponent<SphereCollider>();
    headCollider.SetRadius(0.1f);
    Physics::IgnoreCollision(torso, wallCollider);
    Physics::IgnoreCollision(headCollider, wallCollider);
    ContactRecorder& log = rider.AddComponent<ContactRecorder>();
    Step(1);
    body.SetVelocity({200.0f, 0.0f, 0.0f}); // 4 m per step
    Step(10);
    EXPECT_GT(rider.transform().position().x, 6.0f);
    EXPECT_TRUE(log.notices.empty());

    // With one collider still meeting the wall, the sweep stops the body in front of it.
    Physics::IgnoreCollision(headCollider, wallCollider, false);
    rider.transform().SetPosition(Vector3::zero);
    body.SetVelocity({200.0f, 0.0f, 0.0f});
    // Two free steps would carry the rider to x 8, so ending below 5 shows that the wall was found
    // by the sweep.
    Step(2);
    EXPECT_LT(rider.transform().position().x, 5.0f);
}

TEST_F(ContactsTest, DroppingSeparatedContactsRemovesTheBumpOnASeam)
{
    // A ball sliding without friction over the seam of two touching slabs meets the edge of
    // the second slab with a point that is still apart; the solver turns it into a hop.
    auto rise = [this](float speed, bool drop) {
        SetUp();
        // The slabs are 10 long and centred at -5 and 5, so they meet at x 0. Their tops are at
        // height 0, and the ball crosses the seam on its way from -3 to 3.
        for (float x : {-5.0f, 5.0f})
        {
            GameObject& tile = GameObject::Create("Tile");
            tile.transform().SetPosition({x, -0.5f, 0.0f});
            tile.AddComponent<BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});
        }
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({-3.0f, 0.25f, 0.0f});
        SphereCollider& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(0.25f);
        PhysicMaterial slick;
        // With the Minimum mode the ball's zero friction wins over the slabs' own value, so
        // nothing but the seam can slow the ball down. The frozen rotation below keeps it sliding
        // and not rolling.
        slick.dynamicFriction = 0.0f;
        slick.frictionCombine = PhysicMaterialCombine::Minimum;
        sphere.SetSharedMaterial(slick);
        sphere.SetDropPositiveSeparationContacts(drop);
        Rigidbody& body = ball.AddComponent<Rigidbody>(
            RigidbodySettings{.constraints = RigidbodyConstraints::FreezeRotation});
        // The ball settles first, so that the rise measured later comes from the seam and not from
        // its landing.
        Step(10);
        body.SetVelocity({speed, 0.0f, 0.0f});
        float highest = 0.0f;
        // The step limit ends the loop if the ball gets stuck at the seam and never reaches x 3.
        while (ball.transform().position().x < 3.0f && Loop::fixedStepCount() < 200)
        {
            Step(1);
            highest = std::max(highest, ball.transform().position().y - 0.25f);
        }
        // With the filter on, the seam must not cost any noticeable speed. Without it, the hop may
        // change the speed by up to 0.5.
        EXPECT_NEAR(body.velocity().x, speed, drop ? 1e-3f : 0.5f);
        TearDown();
        return highest;
    };
    for (float speed : {5.0f, 10.0f})
    {
        SCOPED_TRACE(speed);
        const float filtered = rise(speed, true);
        EXPECT_LT(filtered, 0.002f);
        // The second run, without the filter, must rise at least 1 cm higher than the first. This
        // shows that the bump really occurs in this setup and that the filter is what removes it.
        EXPECT_GT(rise(speed, false), filtered + 0.01f);
    }
}

TEST_F(ContactsTest, HandlersAddedOrRemovedWhileTouchingHearFromTheNextStepOnly)
{
    BoxCollider& ground = Ground();
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    ContactRecorder& first = LogOn(box);
    Step(5);
    ASSERT_EQ(first.Sequence(), "ES");

    // The receivers are cached per collider: a handler added (on either object) or removed
    // changes who hears the very next notice.
    ContactRecorder& late = LogOn(box);
    ContactRecorder& lateOnGround = LogOn(ground);
    Step(1);
    // The pair was already touching when these recorders were added, so their first notice is a
    // stay and they never hear an enter.
    EXPECT_EQ(late.Sequence(), "S");
    EXPECT_EQ(lateOnGround.Sequence(), "S");
    EXPECT_EQ(late.notices.back().other, &ground);

    std::vector<ContactNotice> afterDestroy;
    // The recorder is destroyed on the next line and cannot be asked afterwards, so a vector
    // outside it catches anything it might still hear.
    first.sink = &afterDestroy;
    Object::Destroy(first);
    Step(3);
    EXPECT_TRUE(afterDestroy.empty()) << "a destroyed handler hears nothing more";
    EXPECT_EQ(late.Sequence(), "S");
    // Removing one handler must not cut off the other one on the same object, which still hears
    // the latest step.
    EXPECT_EQ(late.notices.back().step, Loop::fixedStepCount());
}

TEST_F(ContactsTest, ColliderMovedToAnotherBodyReportsToTheNewBodysObjectOnly)
{
    struct Case
    {
        const char* name;
        bool destroyOldBody; // else re-parented under the other body
        bool heardBefore = true; // the collider's object and its first body have handlers
    };
    // Without handlers of its own the collider hears nothing before the move, and nothing about
    // the move adds or removes a component: the new body's handlers must still be found.
    for (const Case& c : {Case{"re-parented", false}, Case{"its body destroyed", true},
                          Case{"re-parented, no handler before", false, false}})
    {
        SCOPED_TRACE(c.name);
        Restart();
        Ground();
        // The outer body holds the inner one, so both ways the box ends under the outer body.
        GameObject& outer = GameObject::Create("Outer");
        outer.transform().SetPosition({0.0f, 0.5f, 0.0f});
        outer.AddComponent<Rigidbody>();
        ContactRecorder& outerLog = outer.AddComponent<ContactRecorder>();
        // When the inner body is to be destroyed, its object has to sit under the outer one, so
        // that the outer body is the next one up from the box. In the other cases the two start as
        // separate roots and the box is moved across.
        GameObject& inner = GameObject::Create("Inner", c.destroyOldBody ? &outer.transform() : nullptr);
        inner.transform().SetPosition({0.0f, 0.5f, 0.0f});
        Rigidbody& innerBody = inner.AddComponent<Rigidbody>();
        ContactRecorder* innerLog = c.heardBefore ? &inner.AddComponent<ContactRecorder>() : nullptr;
        GameObject& piece = GameObject::Create("Piece", &inner.transform());
        BoxCollider& box = piece.AddComponent<BoxCollider>();
        ContactRecorder* pieceLog = c.heardBefore ? &piece.AddComponent<ContactRecorder>() : nullptr;
        Step(5);
        if (innerLog != nullptr)
        {
            ASSERT_EQ(innerLog->Sequence(), "ES");
        }
        // The outer body hears nothing so far, even as a parent of the inner one: a collider
        // reports to its nearest body and not to those further up.
        ASSERT_TRUE(outerLog.notices.empty());

        if (c.destroyOldBody)
            Object::Destroy(innerBody);
        else
            piece.transform().SetParent(&outer.transform(), true);
        Step(2); // the step that moves the collider, then one to settle its pair
        // Counted only after the move has settled, so notices that belong to the change itself do
        // not spoil the comparison.
        const std::size_t innerHeard = innerLog != nullptr ? innerLog->notices.size() : 0;
        const std::size_t pieceHeard = pieceLog != nullptr ? pieceLog->notices.size() : 0;
        Step(3);

        EXPECT_EQ(box.attachedRigidbody(), outer.GetComponent<Rigidbody>());
        if (innerLog != nullptr)
        {
            EXPECT_EQ(innerLog->notices.size(), innerHeard) << "the old body's object hears no more";
        }
        if (pieceLog != nullptr)
        {
            // A pair that keeps touching gives one notice per step, so three steps must add
            // exactly three.
            EXPECT_EQ(pieceLog->notices.size(), pieceHeard + 3) << "the collider's own object still hears";
        }
        ASSERT_FALSE(outerLog.notices.empty()) << "the new body's object hears the collider";
        // The notice names the collider that touches and not the body's own object, which has no
        // collider here.
        EXPECT_EQ(outerLog.notices.back().self, &box);
        EXPECT_EQ(outerLog.notices.back().step, Loop::fixedStepCount());
    }
}

}
