#include <functional>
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

std::vector<std::string> g_log;

/// Records every lifecycle callback as "<label>.<callback>".
class Recorder : public Behaviour
{
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
        {
            auto once = std::move(onUpdate);
            onUpdate = nullptr;
            once();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    /// Runs once, in the next Update.
    std::function<void()> onUpdate;

private:
    void Note(const char* what) { g_log.push_back(_label + "." + what); }
    std::string _label;
};

class LifecycleTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_log.clear();
        SceneManager::CreateScene("Test");
    }

    static std::vector<std::string> Take()
    {
        auto out = std::move(g_log);
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, ObjectsCreatedTogetherWakeInCreationOrderAfterTheWholeCopyIsBuilt)
{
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
    EXPECT_EQ(Take(), (Log{"root1.Awake", "root1.OnEnable", "child.Awake", "child.OnEnable", "root2.Awake",
                           "root2.OnEnable"}));

    // 1/50 s: exactly one fixed step, which must not run before Start.
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Log{"root1.Start", "child.Start", "root2.Start", "root1.Update", "child.Update",
                           "root2.Update", "root1.LateUpdate", "child.LateUpdate", "root2.LateUpdate"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Log{"root1.FixedUpdate", "child.FixedUpdate", "root2.FixedUpdate", "root1.Update",
                           "child.Update", "root2.Update", "root1.LateUpdate", "child.LateUpdate",
                           "root2.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameWakesAtOnceAndStartsNextFrame)
{
    GameObject& spawner = GameObject::Create("Spawner");
    auto& recorder = spawner.AddComponent<Recorder>("spawner");
    recorder.onUpdate = [&] {
        GameObject::Create("Spawned").AddComponent<Recorder>("spawned");
    };
    Frames(1, 0.01f);
    EXPECT_EQ(Take(), (Log{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update", "spawned.Awake",
                           "spawned.OnEnable", "spawner.LateUpdate"}));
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
    switchedOff.SetEnabled(false); // woken, enabled then disabled
    Take();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(Take(), (Log{"parent.OnDisable", "child.OnDisable"}));

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"parent.OnEnable", "child.OnEnable"}));

    hidden.SetActive(true);
    EXPECT_EQ(Take(), (Log{"hidden.Awake", "hidden.OnEnable"}));

    switchedOff.SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"off.OnEnable"}));

    // Moving under an inactive parent disables; moving out enables again.
    GameObject& shelf = GameObject::Create("Shelf");
    shelf.SetActive(false);
    child.transform().SetParent(&shelf.transform());
    EXPECT_EQ(Take(), (Log{"child.OnDisable", "off.OnDisable"}));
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
    Frames(1);
    Take();

    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    // Created after the parent, so it updates after it: the parent's Update still ran.
    killerRecorder.onUpdate = [&] {
        Object::Destroy(parent);
        EXPECT_FALSE(parent.IsAlive());
        EXPECT_FALSE(childRecorder.IsAlive());
        EXPECT_TRUE(parentRef); // still there until the frame ends
    };
    Frames(1, 0.001f);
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

    Object::Destroy(a);
    Frames(1, 0.001f);
    EXPECT_EQ(object.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(Take(), (Log{"b.Start", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));

    Object::Destroy(object, 0.5f);
    Frames(2, 0.2f);
    EXPECT_TRUE(object.IsAlive());
    Take();
    Frames(1, 0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);

    // A component never woken gets no destroy callback.
    GameObject& asleep = GameObject::Create("Asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>("asleep");
    Object::Destroy(asleep);
    Take();
    Frames(1);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn)
{
    LogRecorder logs;
    GameObject& object = GameObject::Create("Object");
    auto& thrower = object.AddComponent<Recorder>("thrower");
    object.AddComponent<Recorder>("next");
    thrower.onUpdate = [] { throw std::runtime_error("boom"); };
    Take();
    Frames(1, 0.001f);
    EXPECT_TRUE(logs.Contains(LogType::Exception, "boom"));
    EXPECT_EQ(Take(), (Log{"thrower.Start", "next.Start", "thrower.Update", "next.Update", "thrower.LateUpdate",
                           "next.LateUpdate"}));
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
    a1.SetActive(false);

    auto names = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list)
            out.push_back(r->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"Root", "A", "B"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)),
              (std::vector<std::string>{"Root", "A", "A1", "B"}));
    EXPECT_EQ(a1.GetComponentInParent<Recorder>(true)->gameObject().name(), "A1");
    EXPECT_EQ(a1.GetComponentInParent<Recorder>()->gameObject().name(), "A");
    EXPECT_EQ(names(FindObjectsOfType<Recorder>()), (std::vector<std::string>{"Root", "A", "B"}));
    EXPECT_EQ(GameObject::Find("A1"), nullptr); // inactive objects are not found
    EXPECT_EQ(GameObject::Find("B"), &b);
    EXPECT_EQ(root.transform().Find("A/A1"), &a1.transform());
}

}
}
