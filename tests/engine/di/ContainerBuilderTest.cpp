/*
 * Takes a dependency container from registration through Build to Resolve and Dispose, using small
 * classes that depend on one another. Objects come into being when first resolved, and those the
 * container owns are disposed with it. Logger and Service write to a shared Journal as they are
 * made and disposed, so its lines show the order of both. The error tests compare whole messages,
 * including the type names and the path of resolution.
 */
#include "engine/di/ContainerBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/ContainerException.h"
#include "engine/di/ObjectResolver.h"
#include "tests/support/EngineTest.h"

namespace ditest
{

// Must outlive the containers, because Logger and Service keep a reference and still write to it
// from Dispose.
struct Journal
{
    std::vector<std::string> lines;
};

class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual std::string Tag() const = 0;
};

// Comes first among Logger's bases, so that ILogger sits at another address within the object.
class IOther
{
public:
    virtual ~IOther() = default;
};

// Two bases, so a cast to the second one moves the pointer.
class Logger : public IOther, public ILogger, public engine::IDisposable
{
public:
    using Inject = engine::Ctor<Journal&>;
    explicit Logger(Journal& journal) : _journal(journal) { _journal.lines.push_back("make Logger"); }
    std::string Tag() const override { return "logger"; }
    void Dispose() override { _journal.lines.push_back("dispose Logger"); }

private:
    Journal& _journal;
};

struct Settings
{
    int level = 0;
};

// No test registers this type, so it serves as the missing dependency: null for a pointer, an
// exception when resolved as a reference.
class Unregistered
{
};

// Takes one parameter of each kind the container fills: references that must be found, a pointer
// that may stay null, a const reference, and a vector gathering what answers for ILogger. The
// types in Inject stand in the same order as the constructor's parameters.
class Service : public engine::IDisposable
{
public:
    using Inject = engine::Ctor<ILogger&, Journal&, Unregistered*, const Settings&, std::vector<ILogger*>>;
    // Parameters and members share their names; in the initializer list the name before the
    // parentheses is the member and the one inside is the parameter.
    Service(ILogger& logger, Journal& journal, Unregistered* optional, const Settings& settings,
            std::vector<ILogger*> all)
        : logger(logger), journal(journal), optional(optional), settings(settings), all(std::move(all))
    {
        journal.lines.push_back("make Service");
    }
    void Dispose() override { journal.lines.push_back("dispose Service"); }

    ILogger& logger;
    Journal& journal;
    Unregistered* optional;
    const Settings& settings;
    std::vector<ILogger*> all;
};

// Adds a level above Service, so that an error deeper down has a path of two types to report.
class Outer
{
public:
    using Inject = engine::Ctor<Service&>;
    explicit Outer(Service&) {}
};

// CycleA names CycleB before its definition; a declaration is enough because only references to it
// are used.
class CycleB;
class CycleA
{
public:
    using Inject = engine::Ctor<CycleB&>;
    explicit CycleA(CycleB&) {}
};
class CycleB
{
public:
    using Inject = engine::Ctor<CycleA&>;
    explicit CycleB(CycleA&) {}
};

}

namespace engine::tests
{

using namespace ditest;

class ContainerBuilderTest : public EngineTest
{
protected:
    Journal journal;
    // Level 3 differs from the 5, 7 and 9 used as parameters, so the level read from a Service
    // tells where its Settings came from.
    Settings settings{3};
};

TEST_F(ContainerBuilderTest, ResolvesConstructorDependenciesAsSingleInstances)
{
    ContainerBuilder builder;
    builder.RegisterInstance(journal);
    builder.RegisterInstance(settings);
    // Service may be registered ahead of the Logger it needs, since dependencies are looked up on
    // Resolve.
    builder.Register<Service>();
    builder.Register<Logger>().As<ILogger>();
    auto container = builder.Build();

    EXPECT_TRUE(journal.lines.empty()) << "nothing is made before it is needed";
    Service& service = container->Resolve<Service>();
    EXPECT_EQ(&service, &container->Resolve<Service>());
    EXPECT_EQ(&service.logger, &container->Resolve<ILogger>());
    // A virtual call through the interface works only if the container moved the pointer to the
    // ILogger part when it stored or returned the Logger.
    EXPECT_EQ(service.logger.Tag(), "logger");
    EXPECT_EQ(&service.journal, &journal);
    EXPECT_EQ(&service.settings, &settings);
    EXPECT_EQ(service.optional, nullptr);
    ASSERT_EQ(service.all.size(), 1u);
    EXPECT_EQ(service.all[0], &service.logger);
    EXPECT_EQ(container->TryResolve<Unregistered>(), nullptr);
    EXPECT_EQ(&container->Resolve<IObjectResolver>(), container.get());

    // Created in dependency order, ended in reverse; ready instances are not the container's.
    container.reset();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"make Logger", "make Service", "dispose Service", "dispose Logger"}));
}

TEST_F(ContainerBuilderTest, AnswersForWhatTheRegistrationNames)
{
    // The three flags say which lookups must succeed: the class itself, ILogger and IOther.
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*answer)(RegistrationBuilder<Logger>&);
        bool self;
        bool logger;
        bool other;
    };
    // Naming an interface with As takes away the default answer for the class itself, and AsSelf
    // brings it back.
    const Case cases[] = {
        {"default", [](RegistrationBuilder<Logger>&) {}, true, false, false},
        {"AsSelf", [](RegistrationBuilder<Logger>& r) { r.AsSelf(); }, true, false, false},
        {"As<I>", [](RegistrationBuilder<Logger>& r) { r.As<ILogger>(); }, false, true, false},
        {"As<I1, I2> and AsSelf", [](RegistrationBuilder<Logger>& r) { r.As<ILogger, IOther>().AsSelf(); },
         true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder;
        builder.RegisterInstance(journal);
        auto registration = builder.Register<Logger>();
        c.answer(registration);
        auto container = builder.Build();
        // TryResolve returns null for a type without an answer, where Resolve would throw, so hits
        // and misses can both be compared with the flags.
        Logger* self = container->TryResolve<Logger>();
        ILogger* logger = container->TryResolve<ILogger>();
        IOther* other = container->TryResolve<IOther>();
        EXPECT_EQ(self != nullptr, c.self);
        EXPECT_EQ(logger != nullptr, c.logger);
        EXPECT_EQ(other != nullptr, c.other);
        if (self != nullptr && logger != nullptr)
        {
            EXPECT_EQ(static_cast<ILogger*>(self), logger) << "one instance behind every answer";
        }
        if (other != nullptr && logger != nullptr)
        {
            // Casts sideways from one base to the other through the complete object; equal
            // pointers mean that both belong to the same Logger.
            EXPECT_EQ(dynamic_cast<IOther*>(logger), other);
        }
    }
}

TEST_F(ContainerBuilderTest, ParametersGivenAtRegistrationWinOverResolution)
{
    Settings pointed{7};
    ContainerBuilder builder;
    builder.RegisterInstance(journal);
    builder.RegisterInstance(settings);
    builder.Register<Logger>().As<ILogger>();
    // Settings is registered too, with level 3, so reading 5 shows that the parameter was
    // preferred.
    builder.Register<Service>().WithParameter(Settings{5});
    auto container = builder.Build();
    EXPECT_EQ(container->Resolve<Service>().settings.level, 5) << "a copy owned by the registration";

    // No Settings is registered in this builder or the third one, so it can come from the
    // parameter alone.
    ContainerBuilder second;
    second.RegisterInstance(journal);
    second.Register<Logger>().As<ILogger>();
    second.Register<Service>().WithParameter(&pointed);
    auto other = second.Build();
    EXPECT_EQ(&other->Resolve<Service>().settings, &pointed) << "a pointer stays the caller's object";

    // A loaded asset comes as a shared pointer: its object is given, and kept alive.
    auto shared = std::make_shared<const Settings>(Settings{9});
    // Taken before the move below, which leaves shared empty.
    const Settings* asset = shared.get();
    ContainerBuilder third;
    third.RegisterInstance(journal);
    third.Register<Logger>().As<ILogger>();
    // The test gives up its own share here, so the level read at the end depends on the
    // registration holding the asset.
    third.Register<Service>().WithParameter(std::move(shared));
    auto fromAsset = third.Build();
    EXPECT_EQ(&fromAsset->Resolve<Service>().settings, asset);
    EXPECT_EQ(fromAsset->Resolve<Service>().settings.level, 9);
}

TEST_F(ContainerBuilderTest, FactoriesRunOnFirstNeedAndOwnOnlyWhatTheyHandOver)
{
    Logger external(journal);
    int calls = 0;
    ContainerBuilder builder;
    // Returning a unique_ptr hands the Logger over, so the container disposes it. The Journal it
    // resolves is registered after this factory, which is fine because the factory runs later.
    builder.RegisterFactory<Logger>([&](IObjectResolver& resolver) {
        ++calls;
        return std::make_unique<Logger>(resolver.Resolve<Journal>());
    });
    // A raw pointer hands nothing over: external is a local of this test and ends with it.
    builder.RegisterFactory<ILogger>([&](IObjectResolver&) { return static_cast<ILogger*>(&external); });
    builder.RegisterInstance(journal);
    auto container = builder.Build();
    EXPECT_EQ(calls, 0);
    Logger& made = container->Resolve<Logger>();
    EXPECT_EQ(&made, &container->Resolve<Logger>());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(&container->Resolve<ILogger>(), static_cast<ILogger*>(&external));

    // Drops the two lines written when external and the factory's Logger were made, leaving the
    // list to show disposals alone.
    journal.lines.clear();
    container->Dispose();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"dispose Logger"})) << "only the owned one";
}

TEST_F(ContainerBuilderTest, ResolutionErrorsNameTheTypes)
{
    // One failing setup: configure registers, resolve asks for the type, and text is the complete
    // message expected.
    struct Case
    {
        const char* name;
        void (*configure)(ContainerBuilder&);
        void (*resolve)(IObjectResolver&);
        const char* text;
    };
    // The path in parentheses appears when the type lacking something was itself wanted by
    // another, as Service is by Outer. A cycle is written out from the type asked for until that
    // type comes round again.
    const Case cases[] = {
        {"top level", [](ContainerBuilder&) {}, [](IObjectResolver& r) { r.Resolve<Unregistered>(); },
         "Cannot resolve ditest::Unregistered: nothing is registered for it"},
        {"dependency", [](ContainerBuilder& b) { b.Register<Logger>(); },
         [](IObjectResolver& r) { r.Resolve<Logger>(); },
         "Cannot resolve ditest::Journal needed by ditest::Logger"},
        {"deep dependency",
         [](ContainerBuilder& b) {
             b.Register<Service>();
             b.Register<Outer>();
         },
         [](IObjectResolver& r) { r.Resolve<Outer>(); },
         "Cannot resolve ditest::ILogger needed by ditest::Service (resolving ditest::Outer -> "
         "ditest::Service)"},
        {"cycle",
         [](ContainerBuilder& b) {
             b.Register<CycleA>();
             b.Register<CycleB>();
         },
         [](IObjectResolver& r) { r.Resolve<CycleB>(); },
         "Circular dependency: ditest::CycleB -> ditest::CycleA -> ditest::CycleB"},
        {"null factory",
         [](ContainerBuilder& b) {
             // The cast gives the lambda the return type Settings*; a bare nullptr would make it
             // std::nullptr_t.
             b.RegisterFactory<Settings>([](IObjectResolver&) { return static_cast<Settings*>(nullptr); });
         },
         [](IObjectResolver& r) { r.Resolve<Settings>(); },
         "The factory registered for ditest::Settings returned null"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder;
        c.configure(builder);
        // Outside the try on purpose of the check: Build accepts missing and circular
        // dependencies, and the error must come from Resolve.
        auto container = builder.Build();
        try
        {
            c.resolve(*container);
            // Reached only if resolve returned normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no exception";
        }
        catch (const ContainerException& e)
        {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST_F(ContainerBuilderTest, FailedConstructionLeavesTheContainerUsable)
{
    ContainerBuilder builder;
    // Neither Journal nor Settings is registered, so making a Service fails among its
    // dependencies.
    builder.Register<Logger>().As<ILogger>();
    builder.Register<Service>();
    auto container = builder.Build();
    EXPECT_THROW(container->Resolve<Service>(), ContainerException);
    EXPECT_THROW(container->Resolve<Service>(), ContainerException)
        << "not mistaken for a cycle the second time";

    container->Dispose();
    try
    {
        // ILogger is registered, and the missing Journal alone would give another message, so this
        // text shows that disposal is checked first.
        container->Resolve<ILogger>();
        ADD_FAILURE() << "no exception";
    }
    catch (const ContainerException& e)
    {
        EXPECT_STREQ(e.what(), "Cannot resolve ditest::ILogger: its container was disposed");
    }
}

}
