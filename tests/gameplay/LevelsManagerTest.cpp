/*
 * Runs a real levels manager in a small scene against a fake level source, and checks which
 * resources it asks for, which events it raises and what the loading curtain shows. Build wires a
 * root scope, curtain, order provider and manager; the first frames then start the load of the
 * stored level, and LoadLevel, NextLevel and PrevLevel ask for others. The source answers a frame
 * later, so tests run a few frames before they look at the result, or stop after one to act in the
 * middle of a load. Source, progress and order live in the fixture, where tests prepare them
 * before Build and read them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/LifetimeScope.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "events/EventBus.h"
#include "events/LevelLoadingEndEvent.h"
#include "events/LevelLoadingStartEvent.h"
#include "foundation/storage/LocalStorage.h"
#include "gameplay/levels/ILevelProgressService.h"
#include "gameplay/levels/ILevelSource.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelLifetimeScope.h"
#include "gameplay/levels/LevelLoadingScreen.h"
#include "gameplay/levels/LevelOrderConfig.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"
#include "gameplay/levels/ResourceLevelsManager.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

// The two positions differ from each other and from zero, so a swapped or unset start and end
// would show in the recorded progress call.
constexpr float kSlingshotZ = 5.0f;
constexpr float kFinishZ = 105.0f;

/// Level resources answered a frame after they are asked for: the paths it knows build a root
/// with a LevelController named after the path (slingshot at z 5, finish line at z 105); the
/// paths in `withoutController` build a bare root; any other path is missing.
class FakeLevelSource final : public ILevelSource
{
public:
    std::set<std::string> known;
    std::set<std::string> withoutController;
    // Looked up before the other two sets, so a path that is also in `known` still fails.
    std::set<std::string> throwing;
    // Filled before the wait for the next frame, so it also holds loads that later fail, find
    // nothing or are cancelled, in the order they were asked for.
    std::vector<std::string> requested;

    engine::Task<engine::Template> LoadAsync(std::string path, engine::CancellationToken token) override
    {
        requested.push_back(path);
        // The wait leaves the load unfinished for a frame, which lets tests ask for another level
        // or destroy the manager while it is pending. Passing the token on lets a cancelled load
        // end here.
        co_await engine::Async::NextFrame(token);
        if (throwing.count(path) != 0)
            throw std::runtime_error("broken " + path);
        if (withoutController.count(path) != 0)
            co_return engine::Template(path, [](engine::GameObject&) {});
        // An empty template is the answer for a missing resource; unlike a throwing path, it
        // reaches the caller as a normal result.
        if (known.count(path) == 0)
            co_return engine::Template();
        // The path is captured by value because the builder can run after this coroutine has
        // returned and its parameter is gone.
        co_return engine::Template(path, [path](engine::GameObject& root) {
            auto& level = root.AddComponent<LevelController>();
            level.Name = path;
            auto& slingshot = engine::GameObject::Create("Slingshot", &root.transform());
            slingshot.transform().SetPosition({0.0f, 0.0f, kSlingshotZ});
            auto& finish = engine::GameObject::Create("Finish", &root.transform());
            finish.transform().SetPosition({0.0f, 0.0f, kFinishZ});
            level.SetSlingshotPoint(&slingshot.transform());
            level.SetFinishLine(&finish.transform());
        });
    }
};

/// Records what the levels manager initialised, and what the curtain showed at that moment.
class RecordingProgress final : public ILevelProgressService
{
public:
    struct Call
    {
        float start;
        float end;
    };
    std::vector<Call> calls;

    float ProgressDistance() const override { return 0.0f; }
    float ProgressNormalized() const override { return 0.0f; }
    int ProgressPercentage() const override { return 0; }
    float BestDistance() const override { return 0.0f; }
    int BestPercentage() const override { return 0; }
    void Initialize(float start, float end) override { calls.push_back({start, end}); }
};

/// Notes the curtain's alpha at each start and end event, and how many progress
/// initialisations came before each end event.
struct LoadProbe
{
    // Both pointers must be set before the first event arrives, as the handlers use them without a
    // null check.
    const LevelLoadingScreen* curtain = nullptr;
    const RecordingProgress* progress = nullptr;
    std::vector<float> alphaAtStart;
    std::vector<float> alphaAtEnd;
    // Holds the size of the progress call list at each end event, so a 1 for the first load proves
    // that progress was initialised before the end was announced.
    std::vector<std::size_t> initialisedBeforeEnd;

    void OnStart(const LevelLoadingStartEvent&) { alphaAtStart.push_back(curtain->Alpha()); }
    void OnEnd(const LevelLoadingEndEvent&)
    {
        alphaAtEnd.push_back(curtain->Alpha());
        initialisedBeforeEnd.push_back(progress->calls.size());
    }
};

class LevelsManagerTest : public LoggedGameTest
{
protected:
    // Twelve levels are set up under two names each: the order lists "Level1" and the source knows
    // "Levels/level_1". Indices count from 0, so index 3 stands for "Level4" and loads
    // "Levels/level_4".
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        order = std::make_shared<LevelOrderConfig>();
        for (int i = 1; i <= 12; ++i)
            order->levelsOrder.push_back("Level" + std::to_string(i));
        for (int i = 1; i <= 12; ++i)
            source.known.insert("Levels/level_" + std::to_string(i));
    }

    /// The game scene's part that loads levels: a root scope serving the level source and the
    /// progress, and under it the manager with its curtain and order. Nothing has run a frame.
    ResourceLevelsManager& Build()
    {
        // Lives until Build returns, so the whole hierarchy, including the setter calls that
        // connect its parts, is made inside one batch.
        engine::CreationBatch batch;
        auto& root = engine::GameObject::Create("GameRoot");
        auto& scope = root.AddComponent<engine::LifetimeScope>();
        scope.AddInstaller([this](engine::ContainerBuilder& builder) {
            // The container is given the fixture's own objects rather than new ones, so tests can
            // steer the source and read the recorded calls directly.
            builder.RegisterInstance(source).As<ILevelSource>();
            builder.RegisterInstance(progress).As<ILevelProgressService>();
        });
        auto& curtainObject = engine::GameObject::Create("Curtain", &root.transform());
        auto& renderer = curtainObject.AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>("Curtain");
        material->SetColor("_BaseColor", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        renderer.SetSharedMaterial(material);
        curtain = &curtainObject.AddComponent<LevelLoadingScreen>();
        curtain->SetRenderers({&renderer});
        auto& orderObject = engine::GameObject::Create("LevelOrder", &root.transform());
        auto& provider = orderObject.AddComponent<RemoteLevelOrderProvider>();
        provider.SetLevelOrderConfig(order);
        auto& managerObject = engine::GameObject::Create("LevelsManager", &root.transform());
        manager = &managerObject.AddComponent<ResourceLevelsManager>();
        manager->SetLoadingScreen(curtain);
        manager->SetLevelOrderProvider(&provider);
        return *manager;
    }

    /// Every level controller in the world that is active.
    std::vector<LevelController*> LevelsInPlay() const
    {
        return engine::FindObjectsOfType<LevelController>();
    }

    // Shared with the provider made in Build, so a change to the list made beforehand, such as
    // clearing it, is what the manager gets to see.
    std::shared_ptr<LevelOrderConfig> order;
    FakeLevelSource source;
    RecordingProgress progress;
    LevelLoadingScreen* curtain = nullptr;
    ResourceLevelsManager* manager = nullptr;
};

TEST_F(LevelsManagerTest, LoadsAnnounceThemselvesAroundTheCurtainWhichLiftsAtOnceOnlyAfterTheFirst)
{
    Build();
    EventRecorder recorder;
    LoadProbe probe;
    probe.curtain = curtain;
    probe.progress = &progress;
    // The probe has its curtain and progress by now, and no frame has run, so the events of the
    // first load are caught too.
    EventBus<>::Register(Bind<&LoadProbe::OnStart>(&probe));
    EventBus<>::Register(Bind<&LoadProbe::OnEnd>(&probe));

    Frames(3); // the first frame starts the load of the stored level, the source answers later
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(manager->CurrentLevel()->Name, "Levels/level_1");
    // The change is announced first, then the start, then the end. The recorder is created before
    // the first frame, so these three lines are the whole history.
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"LevelChangedEvent index=0",
                                                          "LevelLoadingStartEvent index=0 actualIndex=0",
                                                          "LevelLoadingEndEvent index=0 actualIndex=0"}));
    ASSERT_EQ(progress.calls.size(), 1u);
    EXPECT_FLOAT_EQ(progress.calls[0].start, kSlingshotZ);
    EXPECT_FLOAT_EQ(progress.calls[0].end, kFinishZ);
    EXPECT_EQ(probe.alphaAtEnd, std::vector<float>{0.0f}) << "the first load lifts the curtain at once";
    EXPECT_EQ(probe.initialisedBeforeEnd, std::vector<std::size_t>{1});
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "White screen: LevelsManager Load async"));
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "White screen: LevelsManager Load complete"));

    recorder.Clear();
    // With twelve levels, 13 wraps to position 13 - 12 = 1. The events carry both numbers: `index`
    // stays 13 and `actualIndex` is 1.
    manager->LoadLevel(13);
    Frames(3);
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"LevelChangedEvent index=13",
                                                          "LevelLoadingStartEvent index=13 actualIndex=1",
                                                          "LevelLoadingEndEvent index=13 actualIndex=1"}));
    EXPECT_EQ(probe.alphaAtStart, (std::vector<float>{1.0f, 1.0f})) << "shown at once before the start event";
    ASSERT_EQ(probe.alphaAtEnd.size(), 2u);
    EXPECT_FLOAT_EQ(probe.alphaAtEnd[1], 1.0f) << "a later load fades the curtain out";
    // Three frames were not enough to start lowering the alpha by the end event; these give the
    // fade time to run out.
    Frames(70);
    EXPECT_FLOAT_EQ(curtain->Alpha(), 0.0f);
}

TEST_F(LevelsManagerTest, EveryLevelGetsItsOwnScopeUnderTheRootWithTheLevelInstallers)
{
    // An empty marker type: resolving it from the level's scope shows that the installer below was
    // run for that scope.
    struct LevelRecords
    {
    };
    // Registered on the class, not on an instance, and before Build, so it is in place when the
    // first level's scope is created.
    LevelLifetimeScope::RegisterLevelInstaller(
        "records", [](engine::ContainerBuilder& builder) { builder.Register<LevelRecords>(); });
    Build();
    Frames(3);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    auto* scope = manager->CurrentLevel()->gameObject().GetComponent<LevelLifetimeScope>();
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->Container(), nullptr);
    // Addresses are compared, not just presence, so a second controller made by the container
    // would fail here.
    EXPECT_EQ(&scope->Container()->Resolve<LevelController>(), manager->CurrentLevel());
    EXPECT_NE(scope->Container()->TryResolve<LevelRecords>(), nullptr);
    EXPECT_EQ(&scope->Container()->Resolve<ILevelProgressService>(), &progress)
        << "the root scope is its parent";
}

TEST_F(LevelsManagerTest, TheOverallIndexWrapsAroundTheLevelOrder)
{
    struct Case
    {
        int index;
        int position;
        const char* resource;
    };
    // Positions repeat every twelve levels and stay in 0 to 11 for negative indices as well. In
    // C++ -13 % 12 is -1, which needs 12 added to reach 11; 25 % 12 is 1 without any correction.
    const Case cases[] = {{12, 0, "Levels/level_1"},
                          {25, 1, "Levels/level_2"},
                          {-1, 11, "Levels/level_12"},
                          {11, 11, "Levels/level_12"},
                          {-13, 11, "Levels/level_12"}};
    Build();
    Frames(3);
    for (const Case& c : cases)
    {
        manager->LoadLevel(c.index);
        Frames(3);
        EXPECT_EQ(source.requested.back(), c.resource) << "index " << c.index;
        EXPECT_EQ(manager->LevelIndex(), c.position) << "index " << c.index;
        EXPECT_EQ(manager->OverallLevelIndex(), c.index);
        EXPECT_EQ(manager->LevelNumber(), c.position + 1);
        // Storage keeps the index as it was asked for, not the wrapped position: 25 is stored as
        // 25 while the level shown is number 2.
        EXPECT_EQ(LocalStorage::GetInt(LevelsManager::LEVEL_KEY), c.index);
        EXPECT_EQ(manager->ActualLevelName(), "Level" + std::to_string(c.position + 1));
    }
}

TEST_F(LevelsManagerTest, AnEmptyLevelOrderLoadsPositionZeroWithAWarning)
{
    // An empty order has no count to wrap by, and an index modulo 0 is undefined, so position 0
    // has to be chosen without the division.
    order->levelsOrder.clear();
    Build();
    Frames(3);
    manager->LoadLevel(7);
    Frames(3);
    EXPECT_EQ(manager->LevelsCount(), 0);
    EXPECT_EQ(manager->LevelIndex(), 0);
    // One request comes from the start and one from LoadLevel(7); both end at position 0, whose
    // resource is "Levels/level_1".
    EXPECT_EQ(source.requested, (std::vector<std::string>{"Levels/level_1", "Levels/level_1"}));
    EXPECT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                              "[LevelsManager] The level order is empty: position 0 is loaded"));
}

TEST_F(LevelsManagerTest, LoadsAskedForDuringALoadWaitAndOnlyTheLatestRuns)
{
    Build();
    EventRecorder recorder;
    Frames(1); // the first load is waiting for its resource
    ASSERT_TRUE(manager->IsLoading());
    // Both calls come while the first load is pending. The second replaces the first as the
    // waiting request, so level_2 is never asked of the source.
    manager->LoadLevel(1);
    manager->LoadLevel(2);
    // Going one frame at a time checks the hand-over as well: the old level must be out of play
    // before the new one is active, not merely by the end.
    for (int frame = 0; frame < 8; ++frame)
    {
        Frames(1);
        EXPECT_LE(LevelsInPlay().size(), 1u) << "frame " << frame;
    }
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_EQ(source.requested, (std::vector<std::string>{"Levels/level_1", "Levels/level_3"}));
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(manager->CurrentLevel()->Name, "Levels/level_3");
    EXPECT_EQ(LevelsInPlay().size(), 1u);
    EXPECT_EQ(LocalStorage::GetInt(LevelsManager::LEVEL_KEY), 2);
    // Index 0 from the start plus the two calls make three announcements, although only two loads
    // run. The stored index is therefore already 2 while the first level is still loading.
    EXPECT_EQ(recorder.Count("LevelChangedEvent"), 3u) << "every request is stored and announced at once";
    EXPECT_TRUE(recorder.Contains("LevelLoadingEndEvent index=0 actualIndex=0"));
    EXPECT_TRUE(recorder.Contains("LevelLoadingEndEvent index=2 actualIndex=2"));
    EXPECT_EQ(recorder.Count("LevelLoadingEndEvent"), 2u);
    EXPECT_EQ(log->Count(engine::LogType::Error), 0u);
    EXPECT_EQ(log->Count(engine::LogType::Exception), 0u);
}

TEST_F(LevelsManagerTest, ALevelThatWasLeftIsDeactivatedAtOnceAndDestroyedAtTheEndOfTheFrame)
{
    Build();
    Frames(3);
    // A Ref turns false once its object is destroyed, so it can be tested after the level is gone;
    // a raw pointer would dangle.
    const engine::Ref<LevelController> left = manager->CurrentLevel();
    ASSERT_TRUE(left);

    manager->LoadLevel(1);
    ASSERT_TRUE(left);
    // No frame has run since LoadLevel, so the old level must have been switched off inside that
    // call. Destruction comes with the next frame, which is why the reference still holds here.
    EXPECT_FALSE(left->gameObject().activeSelf());
    EXPECT_EQ(manager->CurrentLevel(), nullptr) << "a left level is no longer current";
    Frames(1);
    EXPECT_FALSE(left) << "destroyed";
    Frames(2);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(manager->CurrentLevel()->Name, "Levels/level_2");
}

TEST_F(LevelsManagerTest, ALoadWithoutALevelLeavesTheCurtainUpAndNoLevelUntilALaterLoadSucceeds)
{
    // Level 1 now has no resource at all, and level 2 has one that builds a bare root. The manager
    // has to end both loads without a current level, by different routes.
    source.known.erase("Levels/level_1");
    source.known.erase("Levels/level_2");
    source.withoutController.insert("Levels/level_2");
    Build();
    EventRecorder recorder;

    // A missing resource, then a resource whose root has no level controller.
    for (int index : {0, 1})
    {
        // Index 0 needs no call, because the manager loads the stored level by itself on its first
        // frame.
        if (index == 1)
            manager->LoadLevel(1);
        Frames(3);
        EXPECT_EQ(manager->CurrentLevel(), nullptr) << "index " << index;
        EXPECT_TRUE(progress.calls.empty());
        EXPECT_FLOAT_EQ(curtain->Alpha(), 1.0f);
        EXPECT_EQ(recorder.Count("LevelLoadingEndEvent"), 0u);
        EXPECT_TRUE(log->Contains(engine::LogType::Warning, "No level controller"));
        // The log is not cleared between the passes, so the counts add up: one error for the
        // missing resource, then two more for the root without a controller.
        EXPECT_EQ(log->Count(engine::LogType::Error), static_cast<std::size_t>(index == 0 ? 1 : 3));
        EXPECT_FALSE(manager->IsLoading());
    }
    EXPECT_TRUE(log->Contains(
        engine::LogType::Error,
        "[LevelsManager] The level resource \"Levels/level_2\" has no LevelController at its root"));
    // Instances carry the template's name with "(Clone)" added, so a leftover copy would be found
    // under this name.
    EXPECT_EQ(engine::GameObject::Find("Levels/level_2(Clone)"), nullptr) << "the bare root is not kept";

    // The source looks at its sets on each request, so the path that was missing before can now be
    // loaded.
    source.known.insert("Levels/level_1");
    manager->LoadLevel(0);
    Frames(3);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(progress.calls.size(), 1u);
    EXPECT_FLOAT_EQ(curtain->Alpha(), 0.0f) << "after no level, the next load lifts the curtain at once";
    EXPECT_TRUE(recorder.Contains("LevelLoadingEndEvent index=0 actualIndex=0"));
}

TEST_F(LevelsManagerTest, ALoadThatFailsIsReportedAndLaterLoadsStillRun)
{
    source.throwing.insert("Levels/level_1");
    Build();
    // One frame starts the load; the source throws only after its own wait, so the next request
    // arrives while the failing load is still pending.
    Frames(1);
    manager->LoadLevel(1); // waits behind the failing load
    Frames(5);
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "broken Levels/level_1"));
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(manager->CurrentLevel()->Name, "Levels/level_2");
    EXPECT_FALSE(manager->IsLoading());
}

TEST_F(LevelsManagerTest, AManagerDestroyedMidLoadEndsItsLoads)
{
    Build();
    EventRecorder recorder;
    Frames(1);
    manager->LoadLevel(1);
    // One load is in flight and one is waiting at this point. Neither may raise an end event,
    // leave a level behind or surface as an exception.
    engine::Object::Destroy(manager->gameObject());
    Frames(5);
    EXPECT_EQ(recorder.Count("LevelLoadingEndEvent"), 0u);
    EXPECT_TRUE(LevelsInPlay().empty());
    EXPECT_EQ(source.requested, std::vector<std::string>{"Levels/level_1"}) << "the waiting load never ran";
    EXPECT_EQ(log->Count(engine::LogType::Exception), 0u);
}

TEST_F(LevelsManagerTest, StartsOnTheStoredLevelAndGoesBackToTheFirstWhenStorageIsCleared)
{
    // Must be stored before the manager's first frame, in which it reads the index and starts
    // loading.
    LocalStorage::SetInt(LevelsManager::LEVEL_KEY, 3);
    Build();
    EventRecorder recorder;
    Frames(3);
    EXPECT_EQ(source.requested, std::vector<std::string>{"Levels/level_4"});
    EXPECT_TRUE(recorder.Contains("LevelChangedEvent index=3"));

    recorder.Clear();
    LocalStorage::Clear();
    // No frame has run since Clear, so the manager must react to the clearing itself. The load of
    // the first level then follows in later frames.
    EXPECT_EQ(recorder.lines().front(), "LevelChangedEvent index=0");
    Frames(3);
    EXPECT_EQ(source.requested.back(), "Levels/level_1");
    EXPECT_EQ(manager->CurrentLevel()->Name, "Levels/level_1");
    EXPECT_EQ(LevelsInPlay().size(), 1u);
}

TEST_F(LevelsManagerTest, NextAndPreviousMoveTheStoredLevelAndLoadItOnlyWhenAsked)
{
    Build();
    Frames(3);
    // Starting from 0, this call stores 1 without loading. The next one moves on to 2 and loads
    // level_3, and going back returns to 1 and loads level_2, so each step counts from the stored
    // index, not from the level in play.
    manager->NextLevel(false);
    Frames(3);
    EXPECT_EQ(LocalStorage::GetInt(LevelsManager::LEVEL_KEY), 1);
    EXPECT_EQ(source.requested.size(), 1u) << "stored only";
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "White screen: LevelManager NextLevel"));

    manager->NextLevel(true);
    Frames(3);
    EXPECT_EQ(source.requested.back(), "Levels/level_3");
    manager->PrevLevel(true);
    Frames(3);
    EXPECT_EQ(source.requested.back(), "Levels/level_2");
    EXPECT_EQ(manager->OverallLevelIndex(), 1);
}

}
}
