/*
 * Checks that a component's destroy token is cancelled when the component is freed at the end of a
 * frame, not when Object::Destroy marks it, and that this ends the routines waiting on the token.
 * Behaviours and their scope guards append to one global list, whose exact order shows that
 * routines end and token callbacks run before OnDestroy. The last test covers a component freed
 * without callbacks, whose routine must still end while its members can be read.
 */
#include "engine/async/DestroyCancellation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/async/AsyncScheduler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopeExit.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

std::vector<std::string> g_events;

class Looper final : public Behaviour
{
public:
    void Start() override
    {
        // Loop runs at once up to its first await, so it is already waiting on the token when the
        // callback below is registered.
        Loop().Forget();
        GetCancellationTokenOnDestroy(*this).Register([] { g_events.push_back("token callback"); });
    }
    void OnDestroy() override { g_events.push_back("OnDestroy"); }

    Task<> Loop()
    {
        const CancellationToken token = GetCancellationTokenOnDestroy(*this);
        for (;;)
        {
            // The loop's way out: once the token is cancelled the routine ends at this await, and
            // no further tick is recorded.
            co_await Async::NextFrame(token);
            g_events.push_back("tick");
        }
    }
};

class DestroyCancellationTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_events.clear();
        SceneManager::CreateScene("Test");
    }
};

TEST_F(DestroyCancellationTest, DestroyingAComponentCancelsItsRoutines)
{
    struct Case
    {
        const char* name;
        bool destroyObject;
    };
    for (const Case c : {Case{"component", false}, Case{"game object", true}})
    {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp for this test and calls TearDown after it, so
        // this order keeps the calls paired while each case gets a fresh scene and an empty event
        // list.
        TearDown();
        SetUp();
        GameObject& object = GameObject::Create("Looper");
        auto& looper = object.AddComponent<Looper>();
        Frames(2); // Start, then one tick
        ASSERT_EQ(g_events, std::vector<std::string>{"tick"});
        if (c.destroyObject)
            Object::Destroy(object);
        else
            Object::Destroy(looper);
        Frames(1); // ticks once more (it is only marked), then is freed at the end of the frame
        EXPECT_EQ(g_events, (std::vector<std::string>{"tick", "tick", "token callback", "OnDestroy"}));
        Frames(3);
        EXPECT_EQ(g_events.size(), 4u) << "never resumed after the component was freed";
        EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);
    }
}

TEST_F(DestroyCancellationTest, OneTokenPerObjectAndTheNoticeFiresOnceAtFree)
{
    GameObject& object = GameObject::Create("Plain");
    auto& looper = object.AddComponent<Looper>();
    const CancellationToken token = GetCancellationTokenOnDestroy(looper);
    EXPECT_TRUE(token == GetCancellationTokenOnDestroy(looper));
    // The component and its game object have separate tokens, though destroying the object ends
    // both.
    EXPECT_FALSE(token == GetCancellationTokenOnDestroy(object));

    int raised = 0;
    looper.destroyNotice().Connect([&] { ++raised; }).Release();
    Object::Destroy(object);
    EXPECT_EQ(raised, 0) << "the mark alone does not raise it";
    EXPECT_FALSE(token.IsCancellationRequested());
    Frames(1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(token.IsCancellationRequested());
}

/// Keeps a routine whose clean-up reads one of the component's own members.
class Keeper final : public Behaviour
{
public:
    void Awake() override { Hold().Forget(); }

    Task<> Hold()
    {
        // The guard lives in the routine's frame and runs when that frame is destroyed mid-wait.
        // It reads label through this, so the frame must go before the component's members do.
        auto report = ScopeExit([this] { g_events.push_back("clean-up read " + label); });
        co_await Async::Delay(1000.0f, GetCancellationTokenOnDestroy(*this));
    }

    std::string label = "a label long enough to live on the heap, not in the string itself";
};

/// Its OnDestroy makes a new root while its scene is torn down; such late roots are freed
/// without callbacks.
class LateMaker final : public Behaviour
{
public:
    void OnDestroy() override { GameObject::Create("Late").AddComponent<Keeper>(); }
};

TEST_F(DestroyCancellationTest, AComponentFreedWithoutCallbacksEndsItsRoutinesWhileItIsWhole)
{
    GameObject::Create("Maker").AddComponent<LateMaker>();
    // The unload calls LateMaker's OnDestroy, which creates the late object; Keeper's Awake then
    // starts Hold, and freeing the object ends it. No frame runs in between, so the delay cannot
    // have elapsed.
    SceneManager::UnloadAllImmediately();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{
                  "clean-up read a label long enough to live on the heap, not in the string itself"}));
}

}
}
