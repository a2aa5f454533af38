/*
 * Checks a LifetimeScope through its whole life: building, running entry points frame by frame,
 * injecting components, linking to a parent scope and being disposed. An installer or a Configure
 * override registers the services, the build injects what is registered or in the scope's tree,
 * and Frames then drives the ticks. Recorder writes its calls into the fixture's Journal, while
 * the probe components keep what they received. A scope added to an active object builds at once,
 * so tests that must set something on it first keep the object inactive until then.
 */
#include "engine/di/LifetimeScope.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/di/Injectable.h"
#include "tests/support/EngineTest.h"

namespace scopetest
{

struct Journal
{
    std::vector<std::string> lines;
};

/// Records every entry point under its registration's name.
class Recorder : public engine::IInitializable,
                 public engine::IPostInitializable,
                 public engine::IStartable,
                 public engine::ITickable,
                 public engine::ILateTickable,
                 public engine::IFixedTickable,
                 public engine::IDisposable
{
public:
    using Inject = engine::Ctor<Journal&, const std::string&>;
    // The name arrives through WithParameter and is copied into a member, so the recorder does not
    // depend on the registration's string.
    Recorder(Journal& journal, const std::string& name) : _journal(journal), _name(name) {}

    void Initialize() override { Note("Initialize"); }
    void PostInitialize() override { Note("PostInitialize"); }
    void Start() override { Note("Start"); }
    void Tick() override { Note("Tick"); }
    void LateTick() override { Note("LateTick"); }
    void FixedTick() override { Note("FixedTick"); }
    void Dispose() override { Note("Dispose"); }

private:
    void Note(const char* what)
    {
        // Recorded before the throw below, so even a failing entry point leaves its line, such as
        // "Faulty.Tick".
        _journal.lines.push_back(_name + "." + what);
        if (_name == "Faulty")
            throw std::runtime_error(_name + " failed in " + what);
    }

    Journal& _journal;
    std::string _name;
};

class Service
{
};

class LevelService
{
public:
    using Inject = engine::Ctor<Service&>;
    // Takes Service from whichever container resolves it, so the stored reference shows which
    // scope supplied it.
    explicit LevelService(Service& service) : service(service) {}
    Service& service;
};

class Probe : public engine::Behaviour, public engine::Injectable<Probe>
{
public:
    void Construct(Service& s) { service = &s; }
    // Notes at wake-up whether injection came first; looking at service later could not tell the
    // two orders apart.
    void Awake() override { injectedAtAwake = service != nullptr; }
    Service* service = nullptr;
    bool injectedAtAwake = false;
};

class LevelProbe : public engine::Behaviour, public engine::Injectable<LevelProbe>
{
public:
    // Names Setup as the single injected method, since it is not called Construct.
    static constexpr auto InjectMethod() { return &LevelProbe::Setup; }
    // Needs a service of the nested scope and one of its parent, so one call shows that both
    // levels are reachable.
    void Setup(LevelService& level, Service& s)
    {
        this->level = &level;
        service = &s;
        // A second injection would store the same pointers and go unnoticed without this count.
        ++injections;
    }
    void Awake() override { injectedAtAwake = level != nullptr; }
    LevelService* level = nullptr;
    Service* service = nullptr;
    int injections = 0;
    bool injectedAtAwake = false;
};

/// Counts its injections, to prove a ready object is injected once.
class Counter : public engine::Behaviour, public engine::Injectable<Counter>
{
public:
    void Construct(Service& s)
    {
        service = &s;
        ++injections;
    }
    Service* service = nullptr;
    int injections = 0;
};

/// A plain ready object with a named injection method.
class Panel
{
public:
    // Panel is neither a component nor an Injectable; this declaration is how the container finds
    // its method.
    static constexpr auto InjectMethod() { return &Panel::Setup; }
    void Setup(Service& s)
    {
        service = &s;
        ++injections;
    }
    Service* service = nullptr;
    int injections = 0;
};

/// A scope configured by the installer it is made with (it builds as it is added).
class TestScope : public engine::LifetimeScope
{
public:
    explicit TestScope(engine::Installer installer = {}) { AddInstaller(std::move(installer)); }
};

// A type of its own, so that a lookup by RootScope cannot pick one of the plain TestScope objects.
class RootScope : public TestScope
{
public:
    using TestScope::TestScope;
};

/// The scope of a level template: registers the level's service and its root probe.
class LevelScope : public engine::LifetimeScope
{
public:
    // Must be set before the scope builds, because Configure reads it then; left null, no
    // component is registered.
    LevelProbe* probe = nullptr;

protected:
    void Configure(engine::ContainerBuilder& builder) override
    {
        builder.Register<LevelService>();
        if (probe != nullptr)
            builder.RegisterComponent(*probe);
    }
};

}

namespace engine::tests
{

using namespace scopetest;

class LifetimeScopeTest : public EngineTest
{
protected:
    template <typename TScope = TestScope>
    TScope& MakeScope(Installer installer, std::string name = "Scope")
    {
        // The new object is active, so the scope is already built when this returns and callers
        // can use its container immediately.
        return GameObject::Create(std::move(name)).AddComponent<TScope>(std::move(installer));
    }

    Journal journal;
};

TEST_F(LifetimeScopeTest, EntryPointsFollowTheFrameLoopInRegistrationOrder)
{
    TestScope& scope = MakeScope([&](ContainerBuilder& b) {
        b.RegisterInstance(journal);
        // Two registrations of one type, told apart by their name parameter. Nothing resolves
        // them: as entry points they are created by the build itself.
        b.Register<Recorder>().WithParameter(std::string("A")).AsImplementedInterfaces();
        b.Register<Recorder>().WithParameter(std::string("B")).AsImplementedInterfaces();
    });
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.Initialize", "B.Initialize", "A.PostInitialize",
                                                       "B.PostInitialize"}));

    // The first frame's fixed step comes before Start, so it has no fixed tick.
    journal.lines.clear();
    // The 0.03 s cover one fixed step of 0.02 s and leave 0.01 s for the next frame.
    Frames(1, 0.03f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.Start", "B.Start", "A.Tick", "B.Tick", "A.LateTick",
                                                       "B.LateTick"}));

    journal.lines.clear();
    Frames(1, 0.03f); // 0.01 s left over plus 0.03 s: two fixed steps
    // Each fixed step runs through all recorders before the next step begins, so the lines read A,
    // B, A, B and not A, A, B, B.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"A.FixedTick", "B.FixedTick", "A.FixedTick", "B.FixedTick", "A.Tick",
                                        "B.Tick", "A.LateTick", "B.LateTick"}));

    journal.lines.clear();
    Object::Destroy(scope.gameObject());
    Frames(1, 0.01f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"B.Dispose", "A.Dispose"}))
        << "no tick once destroyed, disposal in reverse creation order";
    journal.lines.clear();
    // The 0.01 s of the previous frame and these 0.03 s make fixed steps due again, so an empty
    // journal shows that the fixed ticks have stopped too.
    Frames(1, 0.03f);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(LifetimeScopeTest, AFailingEntryPointIsLoggedAndReadyInstancesAreNotDisposed)
{
    LogRecorder log;
    // Made by the test and not by the container, which is why no "Ready.Dispose" may appear below.
    Recorder ready(journal, "Ready");
    TestScope& scope = MakeScope([&](ContainerBuilder& b) {
        b.RegisterInstance(journal);
        // Registered for Start and Tick alone, so its other entry points stay silent, although
        // Dispose is still called at the end because the container made it.
        b.Register<Recorder>().WithParameter(std::string("Faulty")).As<IStartable, ITickable>();
        b.RegisterInstance(ready).As<ITickable>();
    });
    Frames(1);
    // The exception in Start stops neither the recorder's own Tick nor the Tick of the next one in
    // the same frame.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Faulty.Start", "Faulty.Tick", "Ready.Tick"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "Faulty failed in Tick"));

    journal.lines.clear();
    scope.Dispose();
    EXPECT_EQ(scope.Container(), nullptr);
    // A frame after disposal, to show that the ticks have ended along with the container.
    Frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Faulty.Dispose"}))
        << "the ready instance is the caller's";
}

TEST_F(LifetimeScopeTest, ChildScopesResolveFromTheirParentOnly)
{
    RootScope& root = MakeScope<RootScope>(
        [&](ContainerBuilder& b) {
            b.RegisterInstance(journal);
            b.Register<Service>();
            // The recorders are here for the last check of this test: their Dispose lines show the
            // order in which the scopes end.
            b.Register<Recorder>().WithParameter(std::string("Root")).As<IInitializable>();
        },
        "Root");
    LifetimeScope& child = root.CreateChild([&](ContainerBuilder& b) {
        b.Register<LevelService>();
        // The child registers no journal, so this recorder gets it from the root's container.
        b.Register<Recorder>().WithParameter(std::string("Child")).As<IInitializable>();
    });
    ASSERT_NE(child.Container(), nullptr);
    EXPECT_EQ(child.Parent(), &root);
    EXPECT_EQ(&child.Container()->Resolve<LevelService>().service, &root.Container()->Resolve<Service>());
    // Lookup goes from child to parent and not back: the root does not see what its child
    // registers.
    EXPECT_EQ(root.Container()->TryResolve<LevelService>(), nullptr);

    // A child made from a template is injected by itself before its copy wakes.
    const Template chunk("Chunk", [](GameObject& r) { r.AddComponent<Probe>(); });
    // The child scope registers nothing itself, so the probe's Service comes from the root.
    LifetimeScope& fromTemplate = root.CreateChildFromTemplate(chunk);
    EXPECT_EQ(fromTemplate.Parent(), &root);
    EXPECT_TRUE(fromTemplate.gameObject().GetComponent<Probe>()->injectedAtAwake);

    // By type: the first live scope of that class.
    GameObject& byTypeObject = GameObject::Create("ByType");
    // Inactive so that the parent type can be set before activation builds the scope, which is
    // when the parent is looked up.
    byTypeObject.SetActive(false);
    auto& byType =
        byTypeObject.AddComponent<TestScope>([](ContainerBuilder& b) { b.Register<LevelService>(); });
    byType.SetParentType<RootScope>();
    byTypeObject.SetActive(true);
    EXPECT_EQ(byType.Parent(), &root);

    // A child of a scope that is not built yet waits for it.
    GameObject& laterObject = GameObject::Create("Later");
    laterObject.SetActive(false);
    auto& later = laterObject.AddComponent<TestScope>([](ContainerBuilder& b) { b.Register<Service>(); });
    // Without autoRun, activation does not build the scope, so it stays unbuilt until Build is
    // called below.
    later.autoRun = false;
    laterObject.SetActive(true);
    LifetimeScope& waiting = later.CreateChild([](ContainerBuilder& b) { b.Register<LevelService>(); });
    EXPECT_FALSE(later.IsBuilt());
    EXPECT_FALSE(waiting.IsBuilt());
    // Building the parent also builds the child that was waiting for it, with no call on the
    // child.
    later.Build();
    ASSERT_TRUE(waiting.IsBuilt());
    // Compared with the Service of later, not the root's: each has one of its own, and the child
    // must use its direct parent's.
    EXPECT_EQ(&waiting.Container()->Resolve<LevelService>().service, &later.Container()->Resolve<Service>());

    // Destroying the root ends the child first.
    journal.lines.clear();
    Object::Destroy(root.gameObject());
    Frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Child.Dispose", "Root.Dispose"}));
}

TEST_F(LifetimeScopeTest, InstantiateInjectsTheCopyBeforeItWakes)
{
    TestScope& scope = MakeScope([](ContainerBuilder& b) { b.Register<Service>(); });
    // Resolved before the copy is made, to compare its address with what the injected components
    // hold.
    Service& service = scope.Container()->Resolve<Service>();

    const Template level("Level", [](GameObject& root) {
        root.AddComponent<Probe>();
        GameObject& hidden = GameObject::Create("Hidden", &root.transform());
        hidden.SetActive(false);
        hidden.AddComponent<Probe>();
        // A nested scope owns its part of the copy: its registered component and the
        // rest of its tree get the level's services, and the level scope's parent is the
        // scope that instantiated the copy.
        GameObject& chunk = GameObject::Create("Chunk", &root.transform());
        chunk.AddComponent<LevelProbe>();
        auto& levelScope = chunk.AddComponent<LevelScope>();
        // This probe is now both registered with the nested scope and part of its tree, the case
        // in which it could be injected twice.
        levelScope.probe = chunk.GetComponent<LevelProbe>();
        // Not registered anywhere, so it is reached only because it lies in the nested scope's
        // tree.
        GameObject::Create("Prop", &chunk.transform()).AddComponent<LevelProbe>();
    });
    GameObject& copy = scope.Container()->Instantiate(level, Vector3(1, 2, 3), Quaternion::identity);

    EXPECT_EQ(copy.name(), "Level(Clone)");
    EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 3));
    // The argument true includes inactive objects; without it the probe on "Hidden" would be
    // missing and the count would be 1.
    std::vector<Probe*> probes = copy.GetComponentsInChildren<Probe>(true);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_TRUE(probes[0]->injectedAtAwake);
    // The hidden object has not woken, so its injectedAtAwake says nothing and the service pointer
    // is checked instead.
    EXPECT_EQ(probes[1]->service, &service) << "inactive objects are injected too";

    auto* levelScope = copy.GetComponentInChildren<LevelScope>();
    ASSERT_NE(levelScope, nullptr);
    EXPECT_EQ(levelScope->Parent(), &scope);
    std::vector<LevelProbe*> levelProbes = copy.GetComponentsInChildren<LevelProbe>();
    ASSERT_EQ(levelProbes.size(), 2u);
    for (LevelProbe* p : levelProbes)
    {
        EXPECT_TRUE(p->injectedAtAwake);
        // Exactly one injection: neither the outer scope nor the registration adds a second one.
        EXPECT_EQ(p->injections, 1);
        EXPECT_EQ(p->level, &levelScope->Container()->Resolve<LevelService>());
        EXPECT_EQ(p->service, &service);
    }
}

TEST_F(LifetimeScopeTest, RegisteredSceneComponentsAreInjectedAtBuild)
{
    GameObject& holder = GameObject::Create("Probe");
    // The probe is on an active object and exists before the scope, so its service pointer is
    // checked and not its state at Awake.
    Probe& probe = holder.AddComponent<Probe>();
    GameObject& scopeObject = GameObject::Create("Scope");
    auto& scope = scopeObject.AddComponent<TestScope>([&](ContainerBuilder& b) {
        b.Register<Service>();
        b.RegisterComponent(probe);
    });
    EXPECT_EQ(probe.service, &scope.Container()->Resolve<Service>());
    EXPECT_EQ(&scope.Container()->Resolve<Probe>(), &probe);

    // A destroyed component no longer resolves.
    Object::Destroy(holder);
    try
    {
        // No frame runs after Destroy, so the container must refuse the component at once and not
        // hand out a reference to it.
        scope.Container()->Resolve<Probe>();
        // Without this line a Resolve that returned normally would let the test pass.
        ADD_FAILURE() << "no exception";
    }
    catch (const ContainerException& e)
    {
        EXPECT_STREQ(e.what(), "Cannot resolve scopetest::Probe: its registered component was destroyed");
    }
}

TEST_F(LifetimeScopeTest, ReadyInstancesAreInjectedOnceAtBuild)
{
    Panel panel;
    GameObject& object = GameObject::Create("Scope");
    // Sits on the scope's own object, so besides its two registrations the tree is a third way to
    // reach it.
    Counter& counter = object.AddComponent<Counter>();
    auto& scope = object.AddComponent<TestScope>([&](ContainerBuilder& b) {
        b.Register<Service>();
        b.RegisterInstance(panel);
        b.RegisterInstance(counter).AsSelf();
        // Registered under a second type to check that injection is counted per object and not per
        // registration.
        b.RegisterInstance(counter).As<IInjectable>();
    });
    Service& service = scope.Container()->Resolve<Service>();
    EXPECT_EQ(panel.service, &service);
    EXPECT_EQ(panel.injections, 1);
    EXPECT_EQ(counter.service, &service);
    EXPECT_EQ(counter.injections, 1) << "registered twice and in the scope's own tree, injected once";
}

}
