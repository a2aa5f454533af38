/*
 * Checks which injected methods the container calls on an object, in what order and how often.
 * Helper types write a line into a shared Journal when they are constructed, injected or
 * destroyed, and the tests compare those lines with an expected list. Objects reach injection by
 * several routes: a scope's tree, a registered component, a ready instance, a template copy, or a
 * plain class made on first need. Several methods use a pointer that an earlier method stored, so
 * the helpers themselves depend on the call order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/ContainerException.h"
#include "engine/di/Injectable.h"
#include "engine/di/LifetimeScope.h"
#include "engine/di/ObjectResolver.h"
#include "tests/support/EngineTest.h"

// Several injected methods on one type, and injected methods along a class hierarchy.

namespace injecttest
{

struct Journal
{
    // Lines stay in call order and tests compare the whole list, so an extra, repeated or swapped
    // call fails as surely as an absent one.
    std::vector<std::string> lines;
    void Note(std::string line) { lines.push_back(std::move(line)); }
};

class Input
{
};

class BoosterController
{
};

// No container in these tests registers it, so a method that asks for it makes the injection fail.
class Missing
{
};

/// The slingshot's shape: Construct, then InitMagicBooster, both injected.
class Sling : public engine::Behaviour, public engine::Injectable<Sling>
{
public:
    static constexpr auto InjectMethods()
    {
        // The order of the list is the order of the calls. InitMagicBooster writes through the
        // journal pointer that Construct stores, so swapping the two would dereference null.
        return engine::Methods(&Sling::Construct, &Sling::InitMagicBooster);
    }

    void Construct(Input& input, Journal& journal)
    {
        this->input = &input;
        this->journal = &journal;
        journal.Note("Sling.Construct");
    }
    void InitMagicBooster(BoosterController& controller)
    {
        booster = &controller;
        // A non-null input proves that Construct already ran on this object; putting the result in
        // the text makes the order visible in the compared lines.
        journal->Note(input != nullptr ? "Sling.InitMagicBooster after Construct"
                                       : "Sling.InitMagicBooster first");
    }
    // booster is set by the last method of the list, so true here means the whole list ran before
    // Awake, not just Construct.
    void Awake() override { injectedAtAwake = booster != nullptr; }

    Input* input = nullptr;
    BoosterController* booster = nullptr;
    Journal* journal = nullptr;
    bool injectedAtAwake = false;
};

/// A plain class made by the container: constructor, then its two injected methods.
class Settlement
{
public:
    using Inject = engine::Ctor<Journal&>;
    // The parameter hides the member of the same name: the initializer binds the member to the
    // parameter, and the body writes through the parameter.
    explicit Settlement(Journal& journal) : journal(journal) { journal.Note("Settlement()"); }
    // Writes on destruction, so the journal must outlive the container that made the object.
    ~Settlement() { journal.Note("~Settlement"); }

    static constexpr auto InjectMethods()
    {
        // Listed in the reverse of their declaration order, so the expected lines can tell that
        // the list decides and not the class body.
        return engine::Methods(&Settlement::InitMagicBooster, &Settlement::Construct);
    }
    // The name is no registered service: it comes from WithParameter on the registration, so
    // "income" gives the line "Settlement.Construct income".
    void Construct(Input&, const std::string& name) { journal.Note("Settlement.Construct " + name); }
    void InitMagicBooster(BoosterController&) { journal.Note("Settlement.InitMagicBooster"); }

    Journal& journal;
};

/// A component whose second method needs what nothing registers.
class Needy : public engine::Behaviour, public engine::Injectable<Needy>
{
public:
    // Construct can be supplied and Later cannot, so the failure falls between the two and the
    // journal shows whether the first one had already run.
    static constexpr auto InjectMethods() { return engine::Methods(&Needy::Construct, &Needy::Later); }
    void Construct(Input&, Journal& journal) { journal.Note("Needy.Construct"); }
    void Later(Missing&) {}
};

/// The same as a plain class.
class NeedyService
{
public:
    using Inject = engine::Ctor<Journal&>;
    explicit NeedyService(Journal& journal) : journal(journal) { journal.Note("NeedyService()"); }
    // This line in the journal is the evidence that the half-injected object was destroyed when
    // Later could not be supplied.
    ~NeedyService() { journal.Note("~NeedyService"); }
    static constexpr auto InjectMethods()
    {
        return engine::Methods(&NeedyService::Construct, &NeedyService::Later);
    }
    void Construct(Input&) { journal.Note("NeedyService.Construct"); }
    void Later(Missing&) {}
    Journal& journal;
};

/// A component with one Construct, as before.
class SingleNeedy : public engine::Behaviour, public engine::Injectable<SingleNeedy>
{
public:
    // There is no InjectMethods here, so the method is found by the name Construct.
    void Construct(Missing&) {}
};

// Bases and derived classes.

/// An injectable base component.
class Collectable : public engine::Behaviour, public engine::Injectable<Collectable>
{
public:
    void Construct(Input&, Journal& journal)
    {
        // Kept for the derived classes as well: their methods take no Journal and write through
        // this pointer.
        this->journal = &journal;
        journal.Note("Collectable.Construct");
    }
    Journal* journal = nullptr;
};

/// Adds two methods of its own: called after the base's.
class Battery : public Collectable
{
public:
    static constexpr auto InjectMethods()
    {
        return engine::Methods(&Battery::Setup, &Battery::InitMagicBooster);
    }
    // Relies on Collectable::Construct having stored the journal; called before the base's method
    // it would dereference null.
    void Setup(Input&) { journal->Note("Battery.Setup"); }
    void InitMagicBooster(BoosterController&) { journal->Note("Battery.InitMagicBooster"); }
    // The inherited InjectFrom comes from Injectable<Collectable> and knows that type. Calling
    // InjectInto from here passes *this as a Battery, which brings Battery's own list into the
    // chain.
    void InjectFrom(engine::IObjectResolver& resolver) override { engine::InjectInto(*this, resolver); }
};

/// Adds nothing: the base's method, once.
class Coin : public Collectable
{
};

/// Its own Construct hides the base's; the base's is still called, first.
class Gem : public Collectable
{
public:
    // Needs no InjectMethods because it has the default name, but it still depends on the base's
    // Construct for the journal pointer.
    void Construct(BoosterController&) { journal->Note("Gem.Construct"); }
    void InjectFrom(engine::IObjectResolver& resolver) override { engine::InjectInto(*this, resolver); }
};

/// A virtual injection method overridden below: called once, the override.
class Module : public engine::Behaviour, public engine::Injectable<Module>
{
public:
    virtual void Construct(Journal& journal)
    {
        this->journal = &journal;
        journal.Note("Module.Construct");
    }
    Journal* journal = nullptr;
};

class SledModule : public Module
{
public:
    void Construct(Journal& journal) override
    {
        // The explicit base call stores the journal and explains why one injection writes two
        // lines. If the chain called Construct for Module and again for SledModule, virtual
        // dispatch would reach this override twice and write four.
        Module::Construct(journal);
        journal.Note("SledModule.Construct");
    }
    void InjectFrom(engine::IObjectResolver& resolver) override { engine::InjectInto(*this, resolver); }
};

/// Three plain classes, each with methods of its own.
class PlainBase
{
public:
    void Construct(Journal& journal)
    {
        this->journal = &journal;
        journal.Note("PlainBase.Construct");
    }
    // Null until the container calls Construct; the methods of PlainMid and PlainTop use it
    // without a check.
    Journal* journal = nullptr;
};

/// PlainBase's Construct stays visible here, so it is found without being named.
class PlainMid : public PlainBase
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&PlainMid::Setup); }
    void Setup(Input&) { journal->Note("PlainMid.Setup"); }
};

/// Its InjectMethods hides PlainMid's, so it names PlainMid.
class PlainTop : public PlainMid
{
public:
    using Inject = engine::Ctor<Journal&>;
    // Writes through the parameter because the inherited journal pointer is still null during
    // construction.
    explicit PlainTop(Journal& journal) { journal.Note("PlainTop()"); }
    static constexpr auto InjectMethods()
    {
        return engine::Methods<PlainMid>(&PlainTop::Finish, &PlainTop::InitMagicBooster);
    }
    void Finish(Input&) { journal->Note("PlainTop.Finish"); }
    void InitMagicBooster(BoosterController&) { journal->Note("PlainTop.InitMagicBooster"); }
};

class TestScope : public engine::LifetimeScope
{
public:
    // The installer is handed over in the constructor, so it is in place whether the scope builds
    // on being added or later, when its object is activated.
    explicit TestScope(engine::Installer installer = {}) { AddInstaller(std::move(installer)); }
};

}

namespace engine::tests
{

using namespace injecttest;

// The chain holds the classes that contribute methods, base first, and is checked at compile time.
static_assert(
    std::is_same_v<detail::InjectionChain<Battery>::Classes, detail::TypeList<Collectable, Battery>>);
// Coin itself is absent: an entry for it would find the inherited Construct again and call it a
// second time.
static_assert(std::is_same_v<detail::InjectionChain<Coin>::Classes, detail::TypeList<Collectable>>);
static_assert(std::is_same_v<detail::InjectionChain<PlainTop>::Classes,
                             detail::TypeList<PlainBase, PlainMid, PlainTop>>);

class InjectMethodsTest : public EngineTest
{
protected:
    /// The services every case needs, registered in a scope-less container.
    void RegisterServices(ContainerBuilder& b)
    {
        // The fixture's own object is registered, so a test can read and clear the same lines that
        // the injected objects write.
        b.RegisterInstance(journal);
        b.Register<Input>();
        b.Register<BoosterController>();
    }

    template <typename F>
    std::string ErrorOf(F&& f)
    {
        // Catches ContainerException and nothing else, so an exception of another type escapes and
        // fails the test. A call that does not throw yields "no exception", which then shows up in
        // the failed comparison.
        try
        {
            f();
        }
        catch (const ContainerException& e)
        {
            return e.what();
        }
        return "no exception";
    }

    Journal journal;
};

TEST_F(InjectMethodsTest, AComponentsTwoMethodsAreCalledInOrderWhenTheScopeBuilds)
{
    // In the scope's own tree, and registered with it: both before they wake, each once.
    GameObject& root = GameObject::Create("Scope");
    // Kept inactive so that the scope can be added after its children and still inject them before
    // their Awake.
    root.SetActive(false);
    Sling& inTree = GameObject::Create("Sling", &root.transform()).AddComponent<Sling>();
    GameObject& registeredObject = GameObject::Create("Registered");
    // This object lies outside the scope's tree, so it is reached through its registration alone.
    // It stays inactive until the scope has been built.
    registeredObject.SetActive(false);
    Sling& registered = registeredObject.AddComponent<Sling>();
    auto& scope = root.AddComponent<TestScope>([&](ContainerBuilder& b) {
        RegisterServices(b);
        b.RegisterComponent(registered);
    });
    // Activating the root builds the scope; the registered object is activated afterwards, so its
    // Awake finds the services in place.
    root.SetActive(true);
    registeredObject.SetActive(true);

    ASSERT_TRUE(scope.IsBuilt());
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Sling.Construct", "Sling.InitMagicBooster after Construct",
                                        "Sling.Construct", "Sling.InitMagicBooster after Construct"}))
        << "the registered component at build, then the scope's tree";
    for (Sling* sling : {&inTree, &registered})
    {
        EXPECT_TRUE(sling->injectedAtAwake);
        // Same address as the container's Input: the component got the shared instance, not one of
        // its own.
        EXPECT_EQ(sling->input, &scope.Container()->Resolve<Input>());
        EXPECT_EQ(sling->booster, &scope.Container()->Resolve<BoosterController>());
    }

    // Instantiated through the container: injected, in order, before it wakes.
    journal.lines.clear();
    const Template slingTemplate("Sling", [](GameObject& r) { r.AddComponent<Sling>(); });
    // The copy is active on return, so its Awake has already run and injectedAtAwake can be read
    // at once.
    GameObject& copy = scope.Container()->Instantiate(slingTemplate);
    EXPECT_TRUE(copy.GetComponent<Sling>()->injectedAtAwake);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Sling.Construct", "Sling.InitMagicBooster after Construct"}));
}

TEST_F(InjectMethodsTest, APlainClassMadeByTheContainerGetsItsMethodsAfterItsConstructor)
{
    ContainerBuilder builder;
    RegisterServices(builder);
    builder.Register<Settlement>().WithParameter(std::string("income"));
    auto container = builder.Build();
    EXPECT_TRUE(journal.lines.empty()) << "made on first need";

    Settlement& settlement = container->Resolve<Settlement>();
    // A second Resolve returns the same object, and the single set of lines below shows that its
    // methods were not called again.
    EXPECT_EQ(&container->Resolve<Settlement>(), &settlement);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Settlement()", "Settlement.InitMagicBooster",
                                                       "Settlement.Construct income"}))
        << "in the order listed, registration parameters included, once";

    // A ready plain instance is injected the same way, at build.
    journal.lines.clear();
    // The test makes this object itself, which writes "PlainTop()" at once; the other four lines
    // come from Build. It is declared before the container, so it outlives it.
    PlainTop ready(journal);
    ContainerBuilder second;
    RegisterServices(second);
    second.RegisterInstance(ready);
    auto other = second.Build();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"PlainTop()", "PlainBase.Construct", "PlainMid.Setup",
                                                       "PlainTop.Finish", "PlainTop.InitMagicBooster"}));
}

TEST_F(InjectMethodsTest, AMissingDependencyOfALaterMethodNamesTheTypesAsBefore)
{
    // A component registered with the container: its build fails.
    GameObject& object = GameObject::Create("Needy");
    Needy& needy = object.AddComponent<Needy>();
    EXPECT_EQ(ErrorOf([&] {
                  ContainerBuilder b;
                  RegisterServices(b);
                  b.RegisterComponent(needy);
                  b.Build();
              }),
              "Cannot resolve injecttest::Missing needed by injecttest::Needy");
    // Construct has run although Later cannot be supplied, so the arguments are resolved method by
    // method and not all in advance.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Needy.Construct"})) << "the methods before it ran";
    journal.lines.clear();

    // The same text as a single Construct gives.
    SingleNeedy& single = object.AddComponent<SingleNeedy>();
    EXPECT_EQ(ErrorOf([&] {
                  // The services are left out on purpose: the one method needs Missing and nothing
                  // else, so the error text is the same without them.
                  ContainerBuilder b;
                  b.RegisterComponent(single);
                  b.Build();
              }),
              "Cannot resolve injecttest::Missing needed by injecttest::SingleNeedy");

    // A plain class: the object is dropped, and asking again fails the same way.
    ContainerBuilder builder;
    RegisterServices(builder);
    builder.Register<NeedyService>();
    builder.Register<Settlement>().WithParameter(std::string("x"));
    // Build succeeds here because a plain class is made on first need; the error appears at
    // Resolve.
    auto container = builder.Build();
    const std::string text = "Cannot resolve injecttest::Missing needed by injecttest::NeedyService";
    EXPECT_EQ(ErrorOf([&] { container->Resolve<NeedyService>(); }), text);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"NeedyService()", "NeedyService.Construct", "~NeedyService"}));
    // The first failure must leave no mark that NeedyService is still being made, or this call
    // would report a cycle instead of the missing type.
    EXPECT_EQ(ErrorOf([&] { container->Resolve<NeedyService>(); }), text) << "not mistaken for a cycle";
    EXPECT_NO_THROW(container->Resolve<Settlement>()) << "the container stays usable";
}

TEST_F(InjectMethodsTest, BaseMethodsComeFirstAndNoneRunsTwice)
{
    GameObject& root = GameObject::Create("Scope");
    root.SetActive(false);
    auto add = [&](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
    add("Battery").AddComponent<Battery>();
    add("Coin").AddComponent<Coin>();
    add("Gem").AddComponent<Gem>();
    add("Sled").AddComponent<SledModule>();
    // Added while the root is inactive, so all four children are in the tree before the build. The
    // expected lines follow the order in which they were added.
    root.AddComponent<TestScope>([&](ContainerBuilder& b) { RegisterServices(b); });
    root.SetActive(true);

    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{
                  "Collectable.Construct", "Battery.Setup", "Battery.InitMagicBooster", // Battery
                  "Collectable.Construct", // Coin
                  "Collectable.Construct", "Gem.Construct", // Gem
                  "Module.Construct", "SledModule.Construct", // the override, once
              }));

    // Registered by their own type, the same.
    journal.lines.clear();
    GameObject& holder = GameObject::Create("Registered");
    Battery& battery = holder.AddComponent<Battery>();
    SledModule& sled = holder.AddComponent<SledModule>();
    // Here no scope is involved: Build injects the two registered components in registration
    // order.
    ContainerBuilder builder;
    RegisterServices(builder);
    builder.RegisterComponent(battery);
    builder.RegisterComponent(sled);
    auto container = builder.Build();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Collectable.Construct", "Battery.Setup", "Battery.InitMagicBooster",
                                        "Module.Construct", "SledModule.Construct"}));

    // A plain class made by the container: three levels, the top one naming its base.
    journal.lines.clear();
    ContainerBuilder plain;
    RegisterServices(plain);
    plain.Register<PlainTop>();
    auto plainContainer = plain.Build();
    // The result is not needed; the call makes the object, and the journal shows the constructor
    // first and then the chain from PlainBase down.
    plainContainer->Resolve<PlainTop>();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"PlainTop()", "PlainBase.Construct", "PlainMid.Setup",
                                                       "PlainTop.Finish", "PlainTop.InitMagicBooster"}));
}

}
