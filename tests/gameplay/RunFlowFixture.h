#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "events/EventBus.h"
#include "events/LaunchedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "foundation/services/IAttemptTracker.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "foundation/storage/LocalStorage.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameOverProcessor.h"
#include "gameplay/flow/IIncomeBooster.h"
#include "gameplay/flow/IInterstitialAds.h"
#include "gameplay/flow/ILevelProgressRecorder.h"
#include "gameplay/levels/ILevelsManager.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/player/ISledModule.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/slingshot/SlingshotController.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

/// A levels manager that loads nothing by itself: LoadLevel only asks, CompleteLoad announces
/// the stored level as loaded. Its moves of the stored level are noted with the number of bus
/// lines recorded by then, so a test can place them among the events.
class FakeLevelsManager : public engine::Behaviour, public ILevelsManager, public ILevelsProgressionTracker
{
public:
    LevelController* CurrentLevel() const override { return level; }
    int LevelsCount() const override { return 3; }
    void Restart() override { calls.push_back("Restart"); }
    void Finish(const engine::Vector3&) override { calls.push_back("Finish"); }
    void NextLevel(bool reload) override
    {
        ++overallIndex;
        ++orderIndex;
        calls.push_back(reload ? "NextLevel(true)" : "NextLevel(false)");
        if (events != nullptr)
            nextLevelAtLine = events->lines().size();
    }
    void PrevLevel(bool reload) override { calls.push_back(reload ? "PrevLevel(true)" : "PrevLevel(false)"); }
    void LoadLevel() override { calls.push_back("LoadLevel"); }
    void LoadLevel(int index) override
    {
        overallIndex = index;
        calls.push_back("LoadLevel(" + std::to_string(index) + ")");
    }
    int OverallLevelIndex() const override { return overallIndex; }
    int LevelIndex() const override { return orderIndex; }

    void CompleteLoad() { EventBus<>::Raise(LevelLoadingEndEvent(overallIndex, orderIndex)); }

    LevelController* level = nullptr;
    int overallIndex = 0;
    int orderIndex = 0;
    std::vector<std::string> calls;
    const EventRecorder* events = nullptr;
    std::size_t nextLevelAtLine = 0;
};

class FakeAttemptTracker final : public IAttemptTracker
{
public:
    int CurrentMiniLevelAttempts() const override { return 0; }
    int CurrentLevelAttempts() const override { return 0; }
    int TotalAttempts() const override { return total; }
    void ResetCurrentAttempts() override {}
    void ResetCurrentMiniAttempts() override {}

    int total = 0;
};

/// Does with the stored best what the level progress service does: a finish stores 0.
class FakeLevelProgress final : public ILevelProgressRecorder
{
public:
    void SetBestScore(float score) override { bestScores.push_back(score); }
    void Finish() override
    {
        ++finishes;
        LocalStorage::SetFloat(GameOverProcessor::BEST_SCORE_KEY, 0.0f);
    }

    std::vector<float> bestScores;
    int finishes = 0;
};

class FakeIncomeBooster final : public IIncomeBooster
{
public:
    bool IsActive() const override { return active; }
    float IncomeMultiplier() const override { return multiplier; }

    bool active = false;
    float multiplier = 1.0f;
};

class FakeInterstitials final : public IInterstitialAds
{
public:
    void Show() override { ++shown; }
    int shown = 0;
};

class FakeSledModule : public engine::Behaviour, public ISledModule
{
public:
    void SetCar(std::optional<int> car) override { cars.push_back(car); }
    std::vector<std::optional<int>> cars;
};

/// A game scene for the run flow: a level whose finish line stands at kFinishZ and whose
/// playable half-width is kWidth, the fake levels manager, the stand-in player and slingshot
/// (at kSlingshotZ), the run settlement and the game manager, woken last with everything set.
class RunFlowTest : public LoggedGameTest
{
protected:
    static constexpr float kFinishZ = 100.0f;
    static constexpr float kWidth = 20.0f;
    static constexpr float kSlingshotZ = 2.0f;

    void SetUp() override
    {
        LoggedGameTest::SetUp();
        events = std::make_unique<EventRecorder>();

        auto& levelObject = engine::GameObject::Create("Level");
        level = &levelObject.AddComponent<LevelController>();
        level->Width = kWidth;
        auto& finish = engine::GameObject::Create("Finish", &levelObject.transform());
        finish.transform().SetPosition({0.0f, 0.0f, kFinishZ});
        level->SetFinishLine(&finish.transform());

        levels = &engine::GameObject::Create("Levels").AddComponent<FakeLevelsManager>();
        levels->level = level;
        levels->events = events.get();

        auto& slingshotObject = engine::GameObject::Create("Slingshot");
        slingshotObject.transform().SetPosition({0.0f, 0.0f, kSlingshotZ});
        slingshot = &slingshotObject.AddComponent<SlingshotController>();

        player = &engine::GameObject::Create("Player").AddComponent<PlayerController>();

        processor = &engine::GameObject::Create("GameOver").AddComponent<GameOverProcessor>();
        processor->Construct(&progress);
        processor->InitMagicBooster(&booster);

        manager = &MakeManager();
    }

    /// A game manager over the scene, woken once everything is set (it reads the slingshot's
    /// position and the "newFlow" switch then).
    GameManager& MakeManager()
    {
        auto& managerObject = engine::GameObject::Create("GameManager");
        managerObject.SetActive(false);
        GameManager& made = managerObject.AddComponent<GameManager>();
        made.SetLevelsManager(levels);
        made.SetPlayerController(player);
        made.SetSlingshotController(slingshot);
        made.SetGameOverProcessor(processor);
        made.Setup(nullptr, &attempts);
        made.SetInterstitialAds(&interstitials);
        managerObject.SetActive(true);
        return made;
    }

    void TearDown() override
    {
        events.reset();
        LoggedGameTest::TearDown();
    }

    /// The recorded lines of the given event types, in order.
    std::vector<std::string> LinesOf(const std::vector<std::string>& types) const
    {
        std::vector<std::string> out;
        for (const std::string& line : events->lines())
        {
            for (const std::string& type : types)
            {
                if (line.rfind(type + " ", 0) == 0 || line == type)
                    out.push_back(line);
            }
        }
        return out;
    }

    void Launch() { EventBus<>::Raise(LaunchedEvent(true, {0.0f, -1.0f})); }

    /// Puts the vehicle at `position` and runs a frame, in which the manager reads it.
    void DriveTo(const engine::Vector3& position)
    {
        player->transform().SetPosition(position);
        Frames(1);
    }

    std::unique_ptr<EventRecorder> events;
    LevelController* level = nullptr;
    FakeLevelsManager* levels = nullptr;
    SlingshotController* slingshot = nullptr;
    PlayerController* player = nullptr;
    GameOverProcessor* processor = nullptr;
    GameManager* manager = nullptr;
    FakeAttemptTracker attempts;
    FakeLevelProgress progress;
    FakeIncomeBooster booster;
    FakeInterstitials interstitials;
};

}
