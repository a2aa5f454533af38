/*
 * Drives scenes of recording behaviours through simulated frames and compares the exact sequence
 * of callbacks with the one expected of the engine. Recorder and Noter append "<label>.<callback>"
 * to one global log; a test builds objects, steps the loop with Frames and drains the log with
 * Take, so a check sees just what happened since the previous drain. Hooks on Recorder let a test
 * spawn, destroy or throw from inside a running callback. Frame lengths matter throughout: a fixed
 * step takes 0.02 s of game time, and time short of a step carries over to the next frame.
 */
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

// Shared by the recorders of a test, so entries from different objects land in one sequence and
// their relative order can be checked.
std::vector<std::string> g_log;

/// Records every lifecycle callback as "<label>.<callback>".
class Recorder : public Behaviour
{
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        Note("Start");
        // The hook runs after the note, so whatever it causes is logged after this behaviour's own
        // "Start" entry.
        RunOnce(onStart);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        RunOnce(onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    /// Runs once, in the next Update.
    std::function<void()> onUpdate;
    /// Runs once, in Start.
    std::function<void()> onStart;

private:
    void Note(const char* what) { g_log.push_back(_label + "." + what); }
    // Takes the hook by reference so that it can empty the caller's field. The field is cleared
    // before the call, so a hook that throws is still spent and does not run again in the next
    // frame.
    static void RunOnce(std::function<void()>& hook)
    {
        if (hook)
        {
            auto once = std::move(hook);
            // A moved-from std::function is valid but unspecified, so only this assignment
            // guarantees that the next test of the hook is false.
            hook = nullptr;
            once();
        }
    }
    std::string _label;
};

// Gives each test an active scene and an empty log.
class LifecycleTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The log is a global and outlives a test, so entries left undrained by the previous one
        // would otherwise show up in this one's first check.
        g_log.clear();
        SceneManager::CreateScene("Test");
    }

    // Returns the entries logged since the last call and leaves the log empty. Tests also call it
    // without using the result, to discard the entries of their set-up.
    static std::vector<std::string> Take()
    {
        auto out = std::move(g_log);
        // Moving from a vector does not promise to leave it empty, so it is cleared explicitly.
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, ObjectsCreatedTogetherWakeInCreationOrderAfterTheWholeCopyIsBuilt)
{
    // The builder interleaves the components on purpose: root1, child, root2. Waking object by
    // object would give root1, root2, child, so the expected log tells the two orders apart.
    Template crate("Crate", [](GameObject& root) {
        root.AddComponent<Recorder>("root1");
        GameObject& child = GameObject::Create("Child", &root.transform());
        child.AddComponent<Recorder>("child");
        root.AddComponent<Recorder>("root2");
        // Nothing woke while the copy was being built.
        EXPECT_TRUE(g_log.empty());
    });

    GameObject& copy = Instantiate(crate);
    EXPECT_EQ(copy.name(), "Crate(Clone)");
    // Awake and OnEnable come as a pair per component, not as two separate passes over the copy.
    EXPECT_EQ(Take(), (Log{"root1.Awake", "root1.OnEnable", "child.Awake", "child.OnEnable", "root2.Awake",
                           "root2.OnEnable"}));

    // 1/50 s: exactly one fixed step, which must not run before Start.
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Log{"root1.Start", "child.Start", "root2.Start", "root1.Update", "child.Update",
                           "root2.Update", "root1.LateUpdate", "child.LateUpdate", "root2.LateUpdate"}));
    // The second frame brings the next fixed step. Everything has started by now, so FixedUpdate
    // is logged, ahead of the Update pass, and Start does not appear again.
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Log{"root1.FixedUpdate", "child.FixedUpdate", "root2.FixedUpdate", "root1.Update",
                           "child.Update", "root2.Update", "root1.LateUpdate", "child.LateUpdate",
                           "root2.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameWakesAtOnceAndStartsNextFrame)
{
    GameObject& spawner = GameObject::Create("Spawner");
    auto& recorder = spawner.AddComponent<Recorder>("spawner");
    // The hook runs inside the spawner's Update, which places the spawned object's Awake and
    // OnEnable between the spawner's Update and its LateUpdate.
    recorder.onUpdate = [&] { GameObject::Create("Spawned").AddComponent<Recorder>("spawned"); };
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (Log{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update",
                           "spawned.Awake", "spawned.OnEnable", "spawner.LateUpdate"}));
    // The two frames of 0.01 s add up to one fixed step. It runs ahead of the Start pass, so the
    // spawner gets FixedUpdate while the spawned behaviour, not yet started, does not.
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (Log{"spawner.FixedUpdate", "spawned.Start", "spawner.Update", "spawned.Update",
                           "spawner.LateUpdate", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationCascadesThroughTheHierarchy)
{
    GameObject& parent = GameObject::Create("Parent");
    parent.AddComponent<Recorder>("parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    child.AddComponent<Recorder>("child");
    GameObject& hidden = GameObject::Create("Hidden", &parent.transform());
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>("hidden"); // inactive: not woken yet
    auto& switchedOff = child.AddComponent<Recorder>("off");
    // Disabling this component logs an OnDisable right away; the Take below discards it with the
    // wake entries.
    switchedOff.SetEnabled(false); // woken, enabled then disabled
    Take();

    parent.SetActive(false);
    // Deactivating the parent changes only the child's effective state; its own flag stays true,
    // which is what brings it back when the parent is reactivated.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // "hidden" was never woken and "off" is already disabled, so neither has an enabled state to
    // leave and neither is called.
    EXPECT_EQ(Take(), (Log{"parent.OnDisable", "child.OnDisable"}));

    parent.SetActive(true);
    // Reactivation repeats OnEnable but not Awake, which a behaviour gets once. "hidden" stays
    // silent because its own flag is still false.
    EXPECT_EQ(Take(), (Log{"parent.OnEnable", "child.OnEnable"}));

    hidden.SetActive(true);
    // The first activation delivers the Awake that was held back when the component was added to
    // an inactive object.
    EXPECT_EQ(Take(), (Log{"hidden.Awake", "hidden.OnEnable"}));

    switchedOff.SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"off.OnEnable"}));

    // Moving under an inactive parent disables; moving out enables again.
    GameObject& shelf = GameObject::Create("Shelf");
    shelf.SetActive(false);
    child.transform().SetParent(&shelf.transform());
    EXPECT_EQ(Take(), (Log{"child.OnDisable", "off.OnDisable"}));
    // A null parent makes the child a root again. Its own flag was true all along, so it becomes
    // active with no SetActive call.
    child.transform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Log{"child.OnEnable", "off.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame)
{
    GameObject& parent = GameObject::Create("Parent");
    parent.AddComponent<Recorder>("parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    auto& childRecorder = child.AddComponent<Recorder>("child");
    GameObject& killer = GameObject::Create("Killer");
    auto& killerRecorder = killer.AddComponent<Recorder>("killer");
    // Lets the three behaviours start first, so that no Start entry mixes with the frame under
    // test.
    Frames(1);
    Take();

    // These references are expected to read as null once their targets are gone, which lets the
    // test look at them after the frame that frees the objects.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    // Created after the parent, so it updates after it: the parent's Update still ran.
    killerRecorder.onUpdate = [&] {
        // Destroying the parent marks the whole subtree as dead at once, the child's component
        // included, while the objects themselves remain until the frame ends.
        Object::Destroy(parent);
        EXPECT_FALSE(parent.IsAlive());
        EXPECT_FALSE(childRecorder.IsAlive());
        EXPECT_TRUE(parentRef); // still there until the frame ends
    };
    Frames(1, 0.001f);
    // The dead behaviours already miss this frame's LateUpdate. At the end of the frame the child
    // goes before its parent, and both OnDisable calls come before the first OnDestroy.
    EXPECT_EQ(Take(), (Log{"parent.Update", "child.Update", "killer.Update", "killer.LateUpdate",
                           "child.OnDisable", "parent.OnDisable", "child.OnDestroy", "parent.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(childRef.TryGet(), nullptr);
    EXPECT_EQ(childRef, nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentOrWithADelay)
{
    GameObject& object = GameObject::Create("Object");
    auto& a = object.AddComponent<Recorder>("a");
    object.AddComponent<Recorder>("b");
    Take();

    // Destroyed after waking but before any frame: "a" never gets Start, yet still receives
    // OnDisable and OnDestroy because it had been woken and enabled.
    Object::Destroy(a);
    Frames(1, 0.001f);
    EXPECT_EQ(object.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(Take(), (Log{"b.Start", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));

    // The delay runs on game time: two frames of 0.2 s reach 0.4 s, short of 0.5 s, and the third
    // reaches 0.6 s and lets the destruction happen.
    Object::Destroy(object, 0.5f);
    Frames(2, 0.2f);
    EXPECT_TRUE(object.IsAlive());
    Take();
    Frames(1, 0.2f);
    // The object was the scene's only root, so a count of zero shows that it has really left the
    // scene and is not merely marked dead.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);

    // A component never woken gets no destroy callback.
    GameObject& asleep = GameObject::Create("Asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>("asleep");
    // No frame runs between the creation and this call, and the object was inactive when the
    // component was added, so the component has had no Awake to pair with an OnDestroy.
    Object::Destroy(asleep);
    Take();
    Frames(1);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn)
{
    // Collects the engine's log messages while it is in scope, so it has to exist before the frame
    // that throws.
    LogRecorder logs;
    GameObject& object = GameObject::Create("Object");
    auto& thrower = object.AddComponent<Recorder>("thrower");
    object.AddComponent<Recorder>("next");
    thrower.onUpdate = [] { throw std::runtime_error("boom"); };
    Take();
    Frames(1, 0.001f);
    EXPECT_TRUE(logs.Contains(LogType::Exception, "boom"));
    // The exception costs nothing beyond the rest of that one Update: "next" is still updated in
    // the same pass, and the thrower itself still gets its LateUpdate.
    EXPECT_EQ(Take(), (Log{"thrower.Start", "next.Start", "thrower.Update", "next.Update",
                           "thrower.LateUpdate", "next.LateUpdate"}));
}

/// A recorder whose type declares the execution order key `Order`.
template <int Order>
class Ordered : public Recorder
{
public:
    // The key is a compile-time constant of the type, so two instances of one type cannot have
    // different keys.
    static constexpr int kExecutionOrder = Order;
    using Recorder::Recorder;
};

/// Inherits its base's key.
class InheritsOrder : public Ordered<-7>
{
public:
    using Ordered<-7>::Ordered;
};

/// Declares its own key over its base's.
class OverridesOrder : public Ordered<-7>
{
public:
    // Hides the -7 of the base through ordinary name lookup, which finds the most derived
    // declaration first.
    static constexpr int kExecutionOrder = 7;
    using Ordered<-7>::Ordered;
};

// Recorder declares no key, so this pins the default at 0; the lines below cover a declared, an
// inherited and a redeclared key.
static_assert(ExecutionOrderOf<Recorder>() == 0);
static_assert(ExecutionOrderOf<Ordered<-3>>() == -3);
static_assert(ExecutionOrderOf<InheritsOrder>() == -7);
static_assert(ExecutionOrderOf<OverridesOrder>() == 7);

/// Only the entries of one callback, in the order they were logged.
Log Only(const Log& log, const std::string& callback)
{
    Log out;
    for (const auto& entry : log)
    {
        // The dot is part of the suffix because "a.FixedUpdate" and "a.LateUpdate" also end in
        // "Update"; with it, filtering for "Update" keeps just "a.Update".
        const std::string suffix = "." + callback;
        if (entry.size() > suffix.size() && entry.ends_with(suffix))
            out.push_back(entry);
    }
    return out;
}

/// "<label>.<callback>" for every label in order, one pass per callback.
Log Passes(const Log& labels, std::initializer_list<const char*> callbacks)
{
    // Labels {a, b} with callbacks {Start, Update} give a.Start, b.Start, a.Update, b.Update: a
    // pass finishes for all labels before the next callback begins.
    Log out;
    for (const char* callback : callbacks)
    {
        for (const auto& label : labels)
            out.push_back(label + "." + callback);
    }
    return out;
}

TEST_F(LifecycleTest, AnOrderKeyBeatsCreationOrderInEveryPass)
{
    // The components are added in the order 0, 10, -10, so neither creation order nor its reverse
    // matches the order expected of the passes.
    GameObject& object = GameObject::Create("Object");
    auto& plain = object.AddComponent<Recorder>("plain");
    auto& late = object.AddComponent<Ordered<10>>("late");
    auto& early = object.AddComponent<Ordered<-10>>("early");
    EXPECT_EQ(plain.executionOrder(), 0);
    EXPECT_EQ(late.executionOrder(), 10);
    EXPECT_EQ(early.executionOrder(), -10);
    // Awake and OnEnable come as each is added.
    EXPECT_EQ(Take(), (Log{"plain.Awake", "plain.OnEnable", "late.Awake", "late.OnEnable", "early.Awake",
                           "early.OnEnable"}));

    const Log order{"early", "plain", "late"};
    Frames(1, 0.02f); // one fixed step, before Start: no FixedUpdate yet
    EXPECT_EQ(Take(), Passes(order, {"Start", "Update", "LateUpdate"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), Passes(order, {"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, EqualKeysKeepWakeOrder)
{
    // Created first but woken last: wake order, not creation order, breaks the tie.
    GameObject& sleeper = GameObject::Create("Sleeper");
    // Deactivated before the component is added, which holds back its Awake until the
    // SetActive(true) further down, after the others have woken.
    sleeper.SetActive(false);
    sleeper.AddComponent<Ordered<5>>("woken-last");
    GameObject& object = GameObject::Create("Object");
    object.AddComponent<Ordered<5>>("first");
    object.AddComponent<Recorder>("zero1");
    object.AddComponent<Ordered<5>>("second");
    object.AddComponent<Recorder>("zero2");
    object.AddComponent<InheritsOrder>("inherits"); // -7 from its base
    object.AddComponent<Ordered<-7>>("minus7");
    object.AddComponent<OverridesOrder>("overrides"); // its own 7
    sleeper.SetActive(true);
    Take();

    Frames(1, 0.02f); // Start; the fixed step before it reaches no one
    Frames(1, 0.02f);
    const Log log = Take();
    // Sorted by key, then by waking: -7 (inherits, minus7), 0 (zero1, zero2), 5 (first, second,
    // woken-last) and 7 (overrides).
    const Log order{"inherits", "minus7", "zero1", "zero2", "first", "second", "woken-last", "overrides"};
    EXPECT_EQ(Only(log, "Start"), Passes(order, {"Start"}));
    EXPECT_EQ(Only(log, "FixedUpdate"), Passes(order, {"FixedUpdate"}));
    // The log spans two frames, so Update and LateUpdate appear as two full passes, while Start
    // appears once and FixedUpdate only in the second frame.
    EXPECT_EQ(Only(log, "Update"), Passes(order, {"Update", "Update"}));
    EXPECT_EQ(Only(log, "LateUpdate"), Passes(order, {"LateUpdate", "LateUpdate"}));
}

TEST_F(LifecycleTest, NegativeAndPositiveKeysAroundTheDefault)
{
    GameObject& object = GameObject::Create("Object");
    object.AddComponent<Ordered<1000>>("p1000");
    object.AddComponent<Ordered<1>>("p1");
    object.AddComponent<Recorder>("zero");
    object.AddComponent<Ordered<-1>>("m1");
    object.AddComponent<Ordered<-1000>>("m1000");
    // The extreme keys catch a comparison made by subtraction: the smallest int minus 1 overflows
    // and could sort to the wrong end.
    object.AddComponent<Ordered<std::numeric_limits<int>::min()>>("min");
    object.AddComponent<Ordered<std::numeric_limits<int>::max()>>("max");
    Take();
    // This frame delivers the Start calls; its fixed step comes before them and reaches nobody, so
    // the FixedUpdate entries below come from the second frame.
    Frames(1, 0.02f);
    Frames(1, 0.02f);
    EXPECT_EQ(Only(Take(), "FixedUpdate"),
              (Log{"min.FixedUpdate", "m1000.FixedUpdate", "m1.FixedUpdate", "zero.FixedUpdate",
                   "p1.FixedUpdate", "p1000.FixedUpdate", "max.FixedUpdate"}));
}

/// Stand-ins for the game's physics-step behaviours.
class PlayerControllerStandIn : public Recorder
{
public:
    using Recorder::Recorder; // default key 0
};
class GroundCheckerStandIn : public Recorder
{
public:
    static constexpr int kExecutionOrder = -100;
    using Recorder::Recorder;
};
class CarQuasiPhysicsStandIn : public Recorder
{
public:
    // Lower keys run first, so -200 precedes the ground checker's -100, which precedes the
    // controller's default of 0.
    static constexpr int kExecutionOrder = -200;
    using Recorder::Recorder;
};

/// The game's physics step (Parts 4.140, 4.141, 4.105): the wheels push the hull first, the
/// ground checker then decides groundedness, and the player controller reads its reports.
TEST_F(LifecycleTest, TheGamesPhysicsStepOrderIsExpressible)
{
    // Hierarchy order is the reverse of the step order.
    GameObject& player = GameObject::Create("Player");
    player.AddComponent<PlayerControllerStandIn>("controller");
    GameObject::Create("Ground", &player.transform()).AddComponent<GroundCheckerStandIn>("ground");
    GameObject::Create("Car", &player.transform()).AddComponent<CarQuasiPhysicsStandIn>("wheels");
    Take();
    Frames(1, 0.02f);
    Frames(1, 0.02f);
    EXPECT_EQ(Only(Take(), "FixedUpdate"),
              (Log{"wheels.FixedUpdate", "ground.FixedUpdate", "controller.FixedUpdate"}));
}

TEST_F(LifecycleTest, ABehaviourWokenDuringAWalkKeepsThatWalksRuleThenTakesItsPlace)
{
    GameObject& object = GameObject::Create("Object");
    object.AddComponent<Recorder>("a");
    auto& b = object.AddComponent<Recorder>("b");
    object.AddComponent<Ordered<50>>("c");
    // Starts the three behaviours, so the frame with the spawns begins from a settled list and
    // logs no Start of theirs.
    Frames(1, 0.001f);
    Take();

    // During Update: one spawn that goes first by key, one that ties with the key-0 entries,
    // and a destroy that leaves a hole in the list being walked.
    Ref<GameObject> spawnedObject;
    b.onUpdate = [&] {
        GameObject& spawned = GameObject::Create("Spawned");
        spawnedObject = Ref<GameObject>(spawned);
        spawned.AddComponent<Ordered<-100>>("first");
        spawned.AddComponent<Recorder>("tie");
        // GetComponent returns the first match, which is "a". It has already been updated in this
        // pass, so the destroy shows first in the missing LateUpdate.
        Object::Destroy(*object.GetComponent<Recorder>()); // "a"
    };
    Frames(1, 0.001f);
    // Woken at once; neither this Update nor this LateUpdate reaches them.
    EXPECT_EQ(Take(),
              (Log{"a.Update", "b.Update", "first.Awake", "first.OnEnable", "tie.Awake", "tie.OnEnable",
                   "c.Update", "b.LateUpdate", "c.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    Frames(1, 0.02f);
    // The frames so far total 0.022 s, which gives one fixed step. It precedes the Start pass, so
    // only "b" and "c" get it; the new behaviours then start and join by key, with "tie" after "b"
    // because it woke later.
    EXPECT_EQ(Take(), (Log{"b.FixedUpdate", "c.FixedUpdate", "first.Start", "tie.Start", "first.Update",
                           "b.Update", "tie.Update", "c.Update", "first.LateUpdate", "b.LateUpdate",
                           "tie.LateUpdate", "c.LateUpdate"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Only(Take(), "FixedUpdate"),
              (Log{"first.FixedUpdate", "b.FixedUpdate", "tie.FixedUpdate", "c.FixedUpdate"}));
}

TEST_F(LifecycleTest, ABehaviourWokenDuringStartStartsInThatPassThenTakesItsPlace)
{
    GameObject& object = GameObject::Create("Object");
    auto& a = object.AddComponent<Recorder>("a");
    object.AddComponent<Ordered<10>>("b");
    // The key of -10 would put the new behaviour ahead of both others, so its late Start shows
    // that the running pass is not re-sorted.
    a.onStart = [] { GameObject::Create("Spawned").AddComponent<Ordered<-10>>("spawned"); };
    Take();
    Frames(1, 0.001f);
    // Started in the same pass, after the behaviours listed before the pass began; from
    // the Update of that frame on, in its place by key.
    EXPECT_EQ(Take(), (Log{"a.Start", "spawned.Awake", "spawned.OnEnable", "b.Start", "spawned.Start",
                           "spawned.Update", "a.Update", "b.Update", "spawned.LateUpdate", "a.LateUpdate",
                           "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentQueriesAreDepthFirst)
{
    GameObject& root = GameObject::Create("Root");
    root.AddComponent<Recorder>("r");
    GameObject& a = GameObject::Create("A", &root.transform());
    a.AddComponent<Recorder>("a");
    GameObject& a1 = GameObject::Create("A1", &a.transform());
    a1.AddComponent<Recorder>("a1");
    GameObject& b = GameObject::Create("B", &root.transform());
    b.AddComponent<Recorder>("b");
    // Deactivated last, so that A1 has a woken component and is left out below for being inactive,
    // not for never having woken.
    a1.SetActive(false);

    auto names = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list)
            out.push_back(r->gameObject().name());
        return out;
    };
    // Children are visited in creation order, each subtree before the next sibling. A1 is skipped
    // by default, and passing true puts it between A and B.
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"Root", "A", "B"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)),
              (std::vector<std::string>{"Root", "A", "A1", "B"}));
    // The search begins at the object itself, so with inactive objects included it stops at A1;
    // without them it moves up to A.
    EXPECT_EQ(a1.GetComponentInParent<Recorder>(true)->gameObject().name(), "A1");
    EXPECT_EQ(a1.GetComponentInParent<Recorder>()->gameObject().name(), "A");
    EXPECT_EQ(names(FindObjectsOfType<Recorder>()), (std::vector<std::string>{"Root", "A", "B"}));
    EXPECT_EQ(GameObject::Find("A1"), nullptr); // inactive objects are not found
    EXPECT_EQ(GameObject::Find("B"), &b);
    // A path lookup through a transform does reach an inactive object, unlike the search by name
    // above.
    EXPECT_EQ(root.transform().Find("A/A1"), &a1.transform());
}
/// Notes only the per-frame callbacks its type overrides (a subset of Recorder's).
class Noter : public Behaviour
{
public:
    explicit Noter(std::string label) : _label(std::move(label)) {}

protected:
    // Protected, so that the derived types can log through it while the label stays private here.
    void Note(const char* what) { g_log.push_back(_label + "." + what); }

private:
    std::string _label;
};

class LateOnly : public Noter
{
public:
    using Noter::Noter;
    void LateUpdate() override { Note("LateUpdate"); }
};

class InheritsLate : public LateOnly
{
public:
    using LateOnly::LateOnly;
};

/// Overrides in a private section, where CallbacksOf cannot name the override.
class PrivateFixed : public Noter
{
public:
    using Noter::Noter;

private:
    // Access control does not affect virtual dispatch: a call made through Behaviour still reaches
    // this override.
    void FixedUpdate() override { Note("FixedUpdate"); }
};

template <typename Base>
class AddsUpdate : public Base
{
public:
    using Base::Base;
    // The base is a template parameter, so an unqualified Note would not be looked up in it;
    // "this->" delays the lookup until the type is known.
    void Update() override { this->Note("Update"); }
};

class EarlyLate : public LateOnly
{
public:
    static constexpr int kExecutionOrder = -5;
    using LateOnly::LateOnly;
};

using BC = BehaviourCallbacks;
// The mask has one bit per overridden per-frame callback. An override inherited from a base
// counts, as InheritsLate shows, and bits combine when a derived type adds another.
static_assert(CallbacksOf<Noter>() == 0);
static_assert(CallbacksOf<LateOnly>() == BC::kLateUpdate);
static_assert(CallbacksOf<InheritsLate>() == BC::kLateUpdate);
static_assert(CallbacksOf<PrivateFixed>() == BC::kFixedUpdate);
static_assert(CallbacksOf<AddsUpdate<LateOnly>>() == (BC::kUpdate | BC::kLateUpdate));
static_assert(CallbacksOf<Recorder>() == BC::kAll);

TEST_F(LifecycleTest, EachPassCallsOnlyTheBehavioursThatOverrideItInExecutionOrder)
{
    GameObject& object = GameObject::Create("Object");
    // The mask of a live component has to agree with the compile-time result for its type, since
    // the passes checked below depend on who overrides what.
    EXPECT_EQ(object.AddComponent<Noter>("none").callbacks(), 0);
    EXPECT_EQ(object.AddComponent<PrivateFixed>("private").callbacks(), BC::kFixedUpdate);
    EXPECT_EQ(object.AddComponent<LateOnly>("late").callbacks(), BC::kLateUpdate);
    object.AddComponent<Recorder>("all");
    EXPECT_EQ(object.AddComponent<InheritsLate>("inherited").callbacks(), BC::kLateUpdate);
    object.AddComponent<AddsUpdate<LateOnly>>("both");
    object.AddComponent<EarlyLate>("early"); // woken last, first by key
    Frames(1, 0.02f);
    Take();

    Frames(1, 0.02f);
    // "none" appears nowhere. LateUpdate runs "early" first for its key of -5, then the others,
    // all with key 0, in the order they woke.
    EXPECT_EQ(Take(),
              (Log{"private.FixedUpdate", "all.FixedUpdate", "all.Update", "both.Update", "early.LateUpdate",
                   "late.LateUpdate", "all.LateUpdate", "inherited.LateUpdate", "both.LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsOnceForBehavioursAddedDuringAFrame)
{
    /// Adds one Recorder "spawned" from the callback of the phase it is given, once.
    class Spawner : public Behaviour
    {
    public:
        explicit Spawner(std::string phase) : _phase(std::move(phase)) {}
        void Start() override { SpawnIn("Start"); }
        void FixedUpdate() override { SpawnIn("FixedUpdate"); }
        void Update() override { SpawnIn("Update"); }
        void LateUpdate() override { SpawnIn("LateUpdate"); }

    private:
        void SpawnIn(const char* phase)
        {
            // Compares the text, since _phase is a std::string.
            if (_phase != phase)
                return;
            // Cleared before spawning, so no later callback matches and a phase that recurs in
            // each frame spawns only once.
            _phase.clear();
            GameObject::Create("Spawned").AddComponent<Recorder>("spawned");
        }
        std::string _phase;
    };

    struct Case
    {
        const char* phase;
        int startFrame; // the frame of the spawned behaviour's Start
    };
    // The spawner starts in frame 1; its first FixedUpdate is in frame 2, before that
    // frame's Start pass.
    const Case cases[] = {{"Start", 1}, {"FixedUpdate", 2}, {"Update", 2}, {"LateUpdate", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.phase);
        GameObject& object = GameObject::Create("Spawner");
        object.AddComponent<Spawner>(c.phase);
        // Keeps the frame of each Start seen, so one comparison catches a missing Start, a
        // repeated one and one in the wrong frame.
        std::vector<int> startFrames;
        int updates = 0;
        for (int frame = 1; frame <= 4; ++frame)
        {
            Frames(1, 0.02f);
            for (const auto& entry : Take())
            {
                // Inserts the frame number once for a matching entry and zero times otherwise.
                startFrames.insert(startFrames.end(), entry == "spawned.Start" ? 1 : 0, frame);
                updates += entry == "spawned.Update" ? 1 : 0;
            }
        }
        EXPECT_EQ(startFrames, std::vector<int>{c.startFrame});
        // A Start in frame 1 gives 4 - 1 + 1 = 4 updates, and a Start in frame 2 gives 3.
        EXPECT_EQ(updates, 4 - c.startFrame + 1); // every frame from its Start on
        // Destruction waits for the end of a frame, so one more frame is run and its log dropped;
        // otherwise this case's objects would still report during the next one.
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            Object::Destroy(root);
        Frames(1);
        Take();
    }
}

TEST_F(LifecycleTest, ABehaviourDestroyedBeforeItsStartNeverStarts)
{
    GameObject& object = GameObject::Create("Object");
    auto& first = object.AddComponent<Recorder>("first");
    auto& doomed = object.AddComponent<Recorder>("doomed"); // destroyed by first's Start
    object.AddComponent<Recorder>("after");
    // "doomed" is due later in the same Start pass, so the pass has to notice that an entry died
    // after the pass began.
    first.onStart = [&] { Object::Destroy(doomed); };
    auto& early = object.AddComponent<Recorder>("early"); // destroyed before any frame
    Object::Destroy(early);
    auto& waiting = object.AddComponent<Recorder>("waiting"); // disabled, destroyed a frame later
    // A disabled behaviour has woken but keeps waiting for its Start, so it can still be destroyed
    // in that state a frame later.
    waiting.SetEnabled(false);
    Take();

    Frames(1);
    Log log = Take();
    EXPECT_EQ(Only(log, "Start"), (Log{"first.Start", "after.Start"}));
    // OnDestroy follows the order of the Destroy calls: "early" before the frame, "doomed" during
    // it.
    EXPECT_EQ(Only(log, "OnDestroy"), (Log{"early.OnDestroy", "doomed.OnDestroy"}));
    Object::Destroy(waiting);
    Frames(1);
    log = Take();
    EXPECT_EQ(Only(log, "Start"), Log{});
    EXPECT_EQ(Only(log, "OnDestroy"), (Log{"waiting.OnDestroy"}));
    Frames(2); // the freed ones must not be reached by a later Start pass
    EXPECT_EQ(Only(Take(), "Start"), Log{});
}

TEST_F(LifecycleTest, BehavioursWaitingForStartStartInWakeOrderNotInEnableOrder)
{
    GameObject& object = GameObject::Create("Object");
    auto& a = object.AddComponent<Recorder>("a");
    auto& b = object.AddComponent<Recorder>("b");
    object.AddComponent<Recorder>("c");
    // The key of -1 shows that the execution order still comes before wake order among behaviours
    // that start late.
    auto& d = object.AddComponent<Ordered<-1>>("d");
    a.SetEnabled(false);
    b.SetEnabled(false);
    d.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Only(Take(), "Start"), (Log{"c.Start"}));

    // Enabled as b, a, d but expected to start as d, a, b: "d" by its key, then "a" before "b"
    // because it woke first.
    b.SetEnabled(true);
    a.SetEnabled(true);
    d.SetEnabled(true);
    Take();
    Frames(1);
    EXPECT_EQ(Only(Take(), "Start"), (Log{"d.Start", "a.Start", "b.Start"}));
    // Toggling a behaviour that has already started must not queue it for a second Start.
    a.SetEnabled(false);
    a.SetEnabled(true);
    Take();
    Frames(1);
    EXPECT_EQ(Only(Take(), "Start"), Log{});
}

}
}
