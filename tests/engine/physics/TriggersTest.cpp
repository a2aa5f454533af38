#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ITriggerHandler.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

namespace
{

constexpr float kStep = 0.02f;

struct Notice
{
    std::string what; // "TE", "TS", "TX" for triggers, "CE", "CS", "CX" for collisions
    Collider* other = nullptr;
    float otherX = 0.0f; // the other object's x at the time
    std::int64_t step = 0;
};

/// Records trigger and collision notices of its object.
class NoticeLog : public Behaviour, public ICollisionHandler, public ITriggerHandler
{
public:
    std::vector<Notice> notices;

    void OnTriggerEnter(Collider& other) override { Add("TE", &other); }
    void OnTriggerStay(Collider& other) override { Add("TS", &other); }
    void OnTriggerExit(Collider& other) override { Add("TX", &other); }
    void OnCollisionEnter(const Collision& c) override { Add("CE", c.collider()); }
    void OnCollisionStay(const Collision& c) override { Add("CS", c.collider()); }
    void OnCollisionExit(const Collision& c) override { Add("CX", c.collider()); }

    /// Notices in order, runs of the same stay folded, separated by spaces.
    std::string Sequence() const
    {
        std::string out;
        std::string last;
        for (const Notice& n : notices)
        {
            if (n.what == last && n.what[1] == 'S')
                continue;
            if (!out.empty())
                out += ' ';
            out += n.what;
            last = n.what;
        }
        return out;
    }
    const Notice* First(const std::string& what) const
    {
        for (const Notice& n : notices)
        {
            if (n.what == what)
                return &n;
        }
        return nullptr;
    }

private:
    void Add(const char* what, Collider* other)
    {
        notices.push_back({what, other, other != nullptr ? other->transform().position().x : 0.0f,
                           Loop::fixedStepCount()});
    }
};

class TriggersTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Physics::SetGravity(Vector3::zero);
    }

    /// A 2 x 2 x 2 box at the origin.
    BoxCollider& Zone(bool trigger, int layer = 0)
    {
        GameObject& go = GameObject::Create("Zone");
        go.SetLayer(layer);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetSize({2.0f, 2.0f, 2.0f});
        box.SetTrigger(trigger);
        return box;
    }
};

}

TEST_F(TriggersTest, BodyPassingThroughEntersAndExitsOnceUnlessItsLayerIsIgnored)
{
    for (bool ignored : {false, true})
    {
        SCOPED_TRACE(ignored ? "layers ignored" : "layers collide");
        SetUp();
        if (ignored)
            Physics::IgnoreLayerCollision(8, 9);
        BoxCollider& zone = Zone(true, 8);
        NoticeLog& zoneLog = zone.gameObject().AddComponent<NoticeLog>();
        GameObject& ball = GameObject::Create("Ball");
        ball.SetLayer(9);
        ball.transform().SetPosition({-3.0f, 0.0f, 0.0f});
        SphereCollider& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(0.25f);
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        NoticeLog& ballLog = ball.AddComponent<NoticeLog>();
        body.SetVelocity({5.0f, 0.0f, 0.0f});
        Frames(80, kStep);

        EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f); // a trigger does not push
        EXPECT_GT(ball.transform().position().x, 4.0f);
        if (ignored)
        {
            EXPECT_EQ(zoneLog.Sequence(), "");
            EXPECT_EQ(ballLog.Sequence(), "");
        }
        else
        {
            EXPECT_EQ(zoneLog.Sequence(), "TE TS TX");
            EXPECT_EQ(ballLog.Sequence(), "TE TS TX");
            EXPECT_EQ(zoneLog.First("TE")->other, &sphere);
            EXPECT_EQ(ballLog.First("TE")->other, &zone);
            // Overlap from the ball's front reaching the zone until its back leaves it (one
            // step of 0.1 m plus Bullet's contact margin either way).
            EXPECT_NEAR(zoneLog.First("TE")->otherX, -1.25f, 0.15f);
            EXPECT_NEAR(zoneLog.First("TX")->otherX, 1.25f, 0.15f);
        }
        TearDown();
    }
}

TEST_F(TriggersTest, TriggerPairsNeedABodyOnOneSide)
{
    struct Case
    {
        const char* name;
        bool moverHasBody; // kinematic, moved by MovePosition
        bool moverIsTrigger;
        bool zoneIsTrigger;
        const char* expected;
    };
    const Case cases[] = {
        {"trigger on a body through a trigger", true, true, true, "TE TS TX"},
        {"trigger on a body through a solid", true, true, false, "TE TS TX"},
        {"solid on a body through a trigger", true, false, true, "TE TS TX"},
        {"trigger without body through a trigger", false, true, true, ""},
        {"trigger without body through a solid", false, true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider& zone = Zone(c.zoneIsTrigger);
        NoticeLog& zoneLog = zone.gameObject().AddComponent<NoticeLog>();
        GameObject& mover = GameObject::Create("Mover");
        mover.transform().SetPosition({-3.0f, 0.0f, 0.0f});
        mover.AddComponent<SphereCollider>().SetTrigger(c.moverIsTrigger);
        Rigidbody* body = c.moverHasBody ? &mover.AddComponent<Rigidbody>(RigidbodySettings{.isKinematic = true}) : nullptr;
        for (int i = 1; i <= 60; ++i)
        {
            const Vector3 target{-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f};
            if (body != nullptr)
                body->MovePosition(target);
            else
                mover.transform().SetPosition(target);
            Frames(1, kStep);
        }
        EXPECT_EQ(zoneLog.Sequence(), c.expected);
        TearDown();
    }
}

TEST_F(TriggersTest, SwitchingToTriggerEndsTheCollisionBeforeTheTriggerBegins)
{
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    NoticeLog& groundLog = ground.AddComponent<NoticeLog>();
    GameObject& box = GameObject::Create("Box");
    box.transform().SetPosition({0.0f, 0.6f, 0.0f});
    BoxCollider& collider = box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    Frames(20, kStep);
    ASSERT_EQ(groundLog.Sequence(), "CE CS");

    collider.SetTrigger(true); // the box now falls through the ground
    Frames(60, kStep);
    EXPECT_LT(box.transform().position().y, -1.5f);
    EXPECT_EQ(groundLog.Sequence(), "CE CS CX TE TS TX");
    EXPECT_EQ(groundLog.First("CX")->step, groundLog.First("TE")->step);
}

TEST_F(TriggersTest, DeactivatedTriggerExitsForTheOtherSideAndReentersWhenBack)
{
    BoxCollider& zone = Zone(true);
    NoticeLog& zoneLog = zone.gameObject().AddComponent<NoticeLog>();
    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    NoticeLog& ballLog = ball.AddComponent<NoticeLog>();
    Frames(150, kStep);
    // Both sides asleep (a static trigger and a resting body): the overlap still stays.
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(ballLog.Sequence(), "TE TS");
    EXPECT_EQ(ballLog.notices.back().step, Loop::fixedStepCount());

    zone.gameObject().SetActive(false);
    Frames(2, kStep);
    EXPECT_EQ(ballLog.Sequence(), "TE TS TX");
    EXPECT_EQ(ballLog.notices.back().other, &zone);
    EXPECT_EQ(zoneLog.Sequence(), "TE TS"); // an inactive object hears nothing

    zone.gameObject().SetActive(true);
    body.WakeUp();
    Frames(2, kStep);
    EXPECT_EQ(ballLog.Sequence(), "TE TS TX TE TS");
}

}
