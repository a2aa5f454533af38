#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/currencies/CurrencyManager.h"
#include "economy/currencies/RestorableCurrency.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/render/Material.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "foundation/settings/Settings.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/slingshot/ISlingBooster.h"
#include "gameplay/slingshot/ISlingshotBand.h"
#include "gameplay/slingshot/SlingshotController.h"
#include "services/analytics/IGameplayVirtualCurrencyAnalyticsBatcher.h"
#include "tests/gameplay/RunFlowFixture.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

class FakeSlingBooster final : public ISlingBooster
{
public:
    bool IsActive() const override { return active; }
    float LaunchMultiplier() const override { return multiplier; }

    bool active = false;
    float multiplier = 1.0f;
};

class RecordingBatcher final : public IGameplayVirtualCurrencyAnalyticsBatcher
{
public:
    void AddToBatch(TransactionType type, int amount, IAnalyticsCurrency& currency,
                    const std::string& reason) override
    {
        calls.push_back(std::string(TransactionTypeName(type)) + " " + std::to_string(amount) + " " +
                        currency.AnalyticsName() + " " + reason);
    }
    std::vector<std::string> calls;
};

class FakeBand final : public engine::Behaviour, public ISlingshotBand
{
public:
    void SetOtherPhysicsFactors(const engine::Vector3& value) override { push = value; }
    void SetDamping(float value) override { damping = value; }
    void SetWidth(float value) override { width = value; }
    void SetMaterial(std::shared_ptr<engine::Material> value) override { material = std::move(value); }

    engine::Vector3 push;
    float damping = 0.0f;
    float width = 0.0f;
    std::shared_ptr<engine::Material> material;
};

/// The shipped tuning of the game scene: range (1.5, 2), force base 10, growth step 5.6,
/// in-cycle factor 0.5, simple multiplier 1; the slingshot track's cycle is 5. At slingshot
/// level 6 the growth is one full step, 5.6 / (6 / 50 + 1) = 5, so the base is 15 and the car
/// bonus (clamp(sled, 0, 10) - 1) does the rest.
class SlingshotControllerTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        events = std::make_unique<EventRecorder>();
        input = &engine::GameObject::Create("Input").AddComponent<InputManager>();
        tickets = &engine::GameObject::Create("Tickets").AddComponent<TicketsFeatureConfig>();
        ASSERT_TRUE(CurrencyManager::TryGet("_sledpass", ticketsCurrency));
        UpgradesManager::Slingshot()->SetValue(1);
        UpgradesManager::Sled()->SetValue(1);

        auto& object = engine::GameObject::Create("Slingshot");
        object.SetActive(false);
        slingshot = &object.AddComponent<SlingshotController>();
        slingshot->_range = {1.5f, 2.0f};
        slingshot->_forceBase = 10.0f;
        slingshot->_forceGrowthValue = 5.6f;
        slingshot->_forceSubstepMultiplier = 0.5f;
        slingshot->SetTracks(UpgradesManager::Slingshot(), UpgradesManager::Sled());
        slingshot->SetTickets(ticketsCurrency);
        band = &object.AddComponent<FakeBand>();
        slingshot->SetRope(band);
        slingshot->Construct(input, tickets, &batcher, &attempts);
        slingshot->InitMagicBooster(&booster);
        object.SetActive(true);
    }

    void TearDown() override
    {
        events.reset();
        GameTest::TearDown();
    }

    void EnterState(GameState state)
    {
        EventBus<>::Raise(GameStateChangedEvent(state, GameState::Menu, false, false));
    }

    /// Past the start-up gate, in Slingshot.
    void Ready()
    {
        Frames(20);
        EnterState(GameState::Slingshot);
    }

    /// A full drag of the stick: press, move to `stick`, let go.
    void Drag(engine::Vector2 stick)
    {
        input->StickPress();
        input->StickMove(stick);
        input->StickRelease();
    }

    void TurnTicketsOn(int balance)
    {
        tickets->_isTicketsFeatureEnabled = true;
        tickets->_ticketsFeatureActivationLevel = 1;
        ticketsCurrency->SetValue(balance);
    }

    std::vector<std::string> Lines(const std::string& type) const
    {
        std::vector<std::string> out;
        for (const std::string& line : events->lines())
            if (line.rfind(type + " ", 0) == 0)
                out.push_back(line);
        return out;
    }

    std::unique_ptr<EventRecorder> events;
    InputManager* input = nullptr;
    TicketsFeatureConfig* tickets = nullptr;
    std::shared_ptr<Currency> ticketsCurrency;
    SlingshotController* slingshot = nullptr;
    FakeBand* band = nullptr;
    RecordingBatcher batcher;
    FakeAttemptTracker attempts;
    FakeSlingBooster booster;
};

TEST_F(SlingshotControllerTest, TheForceScaleFollowsBothTracksWithTheCarBonusClampedToTen)
{
    struct Case
    {
        int slingshot;
        int sled;
        float force;
    };
    const Case cases[] = {
        {6, 3, 17.0f},
        {6, 0, 14.0f},
        {6, 12, 24.0f},
        {6, 10, 24.0f},
        // Level 1 grows nothing; level 2 grows a fifth of a step at half strength, over 1.04.
        {1, 1, 10.0f},
        {2, 1, 10.0f + 0.56f / 1.04f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slingshot " << c.slingshot << ", sled " << c.sled);
        // Both tracks announce their change; the slingshot works the force out again each time.
        UpgradesManager::Slingshot()->SetValue(c.slingshot);
        UpgradesManager::Sled()->SetValue(c.sled);
        EXPECT_NEAR(slingshot->ForceMultiplier(), c.force, 1e-4f);
    }
}

TEST_F(SlingshotControllerTest, ALaunchNeedsAPullOfPointFourAndAQuarterSecondOfGameTime)
{
    struct Case
    {
        const char* name;
        int framesBefore; // frames of 1/60 s run before the drag
        float stickY;
        bool launches;
    };
    // Range y is 2: a stick of -0.2 pulls exactly 0.4. Refused drags leave the slingshot ready,
    // so the cases run one after the other.
    const Case cases[] = {
        {"pull 0.4 at 0.2 s", 12, -0.2f, false},
        {"pull 0.39 at 0.33 s", 8, -0.195f, false},
        {"pull 0.4 at 0.33 s", 0, -0.2f, true},
    };
    EnterState(GameState::Slingshot);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events->Clear();
        Frames(c.framesBefore);
        Drag({0.0f, c.stickY});
        if (c.launches)
            // Reversed pull times the force scale of level 1 with sled 1 (10).
            EXPECT_EQ(Lines("LaunchedEvent"),
                      std::vector<std::string>{"LaunchedEvent isSuccess=true launchForce=(0,4)"});
        else
            EXPECT_EQ(events->Count("LaunchedEvent"), 0u);
        EXPECT_EQ(slingshot->Launched(), c.launches);
        // The pull is spent either way.
        EXPECT_EQ(slingshot->Direction(), engine::Vector2::zero);
    }
}

TEST_F(SlingshotControllerTest, ForwardStickPullsNothingAndSidewaysReachesAQuarterOfTheRange)
{
    Ready();
    input->StickPress();
    input->StickMove({0.0f, 1.0f});
    EXPECT_EQ(slingshot->Direction(), engine::Vector2::zero);
    input->StickMove({1.0f, 0.0f});
    EXPECT_EQ(slingshot->Direction(), engine::Vector2(0.375f, 0.0f));
    // A stick beyond the unit circle counts as its direction only.
    input->StickMove({-3.0f, -4.0f});
    EXPECT_EQ(slingshot->Direction(), engine::Vector2(-0.6f * 0.375f, -0.8f * 2.0f));
    EXPECT_EQ(Lines("LaunchForceChangedEvent"),
              (std::vector<std::string>{"LaunchForceChangedEvent launchForce=(0,0)",
                                        "LaunchForceChangedEvent launchForce=(0.25,0)",
                                        "LaunchForceChangedEvent launchForce=(-0.15,-0.8)"}));

    // Full sideways alone stays below the launch pull with this range.
    input->StickMove({1.0f, 0.0f});
    input->StickRelease();
    EXPECT_EQ(events->Count("LaunchedEvent"), 0u);
}

TEST_F(SlingshotControllerTest, TheBandIsPushedByThePullEveryFrameAndDampedHarderWhilePulled)
{
    Ready();
    Frames(1);
    EXPECT_EQ(band->push, engine::Vector3::zero);
    EXPECT_EQ(band->damping, slingshot->_minDamping);

    input->StickPress();
    input->StickMove({0.0f, -0.5f});
    Frames(1);
    // Pull (0, -1) times the fixed step (0.02) times _fm (1000).
    EXPECT_EQ(band->push, engine::Vector3(0.0f, 0.0f, -20.0f));
    EXPECT_EQ(band->damping, slingshot->_maxDamping);
}

TEST_F(SlingshotControllerTest, TheStickDrivesTheSlingshotOnlyInTheSlingshotState)
{
    const GameState states[] = {GameState::Menu, GameState::Slingshot, GameState::Play, GameState::Slingshot,
                                GameState::GameOver};
    Frames(20);
    for (GameState state : states)
    {
        SCOPED_TRACE(static_cast<int>(state));
        EnterState(state);
        input->StickMove({0.0f, -1.0f});
        const bool bound = state == GameState::Slingshot;
        EXPECT_EQ(slingshot->InputBound(), bound);
        EXPECT_EQ(slingshot->Direction(), bound ? engine::Vector2(0.0f, -2.0f) : engine::Vector2::zero);
        input->StickMove({0.0f, 0.0f});
        // Reset by hand when unbound, so each state starts from no pull.
        slingshot->Move({0.0f, 0.0f});
    }
    EXPECT_EQ(events->Count("LaunchedEvent"), 0u);
}

TEST_F(SlingshotControllerTest, TicketsRefuseAnEmptyBalanceLetTheFirstLaunchGoFreeAndChargeLaterOnes)
{
    booster.active = true;
    booster.multiplier = 2.0f;
    Ready();

    // Nothing left: refused with the full multiplied force (pull 2 x booster 2 x scale 10), and
    // the player may pull again. Even the very first launch is refused.
    TurnTicketsOn(0);
    Drag({0.0f, -1.0f});
    EXPECT_EQ(Lines("LaunchedEvent"),
              std::vector<std::string>{"LaunchedEvent isSuccess=false launchForce=(0,40)"});
    EXPECT_FALSE(slingshot->Launched());

    // The first launch of the player with a ticket: free.
    events->Clear();
    TurnTicketsOn(1);
    Drag({0.0f, -1.0f});
    EXPECT_EQ(Lines("LaunchedEvent"),
              std::vector<std::string>{"LaunchedEvent isSuccess=true launchForce=(0,40)"});
    EXPECT_EQ(events->Count("CurrencySpentEvent"), 0u);
    EXPECT_EQ(ticketsCurrency->Value(), 1);
    EXPECT_TRUE(batcher.calls.empty());

    // A later launch pays one ticket, announced and batched, before the launch is announced.
    events->Clear();
    attempts.total = 1;
    slingshot->Restart(engine::GameObject::Create("Vehicle").AddComponent<PlayerController>());
    Drag({0.0f, -1.0f});
    EXPECT_EQ(ticketsCurrency->Value(), 0);
    EXPECT_EQ(
        Lines("CurrencySpentEvent"),
        std::vector<std::string>{"CurrencySpentEvent currency=set amount=1 reason=\"slingshot_launch\""});
    EXPECT_EQ(batcher.calls,
              std::vector<std::string>{"spend 1 " + ticketsCurrency->AnalyticsName() + " slingshot_launch"});
    EXPECT_EQ(events->lines().back(), "LaunchedEvent isSuccess=true launchForce=(0,40)");

    // Launched: the stick does nothing more until the next restart.
    events->Clear();
    Drag({0.0f, -1.0f});
    EXPECT_EQ(events->Count("LaunchedEvent"), 0u);
}

TEST_F(SlingshotControllerTest, BelowTheActivationLevelTicketsAreNeitherNeededNorSpent)
{
    Ready();
    TurnTicketsOn(0);
    tickets->_ticketsFeatureActivationLevel = 3;
    attempts.total = 5;
    slingshot->SetLevelIndex(1); // level number 2
    Drag({0.0f, -1.0f});
    EXPECT_EQ(Lines("LaunchedEvent"),
              std::vector<std::string>{"LaunchedEvent isSuccess=true launchForce=(0,20)"});
    EXPECT_EQ(events->Count("CurrencySpentEvent"), 0u);
}

TEST_F(SlingshotControllerTest, TheLegacyPullVibrationPulsesAtMostEveryTenthOfASecondWhilePulled)
{
    Settings::SetHaptic(true);
    Ready();
    input->StickPress();
    auto constants = [] {
        std::vector<std::string> out;
        for (const engine::HapticCall& call : engine::Haptics::recording().calls())
            if (call.type == engine::HapticCallType::Constant)
                out.push_back(call.ToString());
        return out;
    };
    // A half pull vibrates at a quarter of its strength, a full one at half of it.
    input->StickMove({0.0f, -0.5f});
    Frames(8); // the first pulse and, one interval on, the second
    input->StickMove({0.0f, -1.0f});
    Frames(7);
    EXPECT_EQ(constants(), (std::vector<std::string>{"Constant 0.125 0 0.1", "Constant 0.125 0 0.1",
                                                     "Constant 0.5 0 0.1"}));

    // Released: the pull is spent and nothing vibrates any more.
    input->StickRelease();
    engine::Haptics::recording().Clear();
    Frames(12);
    EXPECT_TRUE(constants().empty());
}

/// The same slingshot with two tiers (the track's cycle is 5: levels 1-5 show tier 0, 6-10 tier 1).
class SlingshotTiersTest : public SlingshotControllerTest
{
protected:
    void SetUp() override
    {
        SlingshotControllerTest::SetUp();
        auto& object = engine::GameObject::Create("TieredSlingshot");
        object.SetActive(false);
        tiered = &object.AddComponent<SlingshotController>();
        auto& holder = engine::GameObject::Create("Upgrades", &object.transform());
        tiered->_upgradesHolder = engine::Ref<engine::Transform>(&holder.transform());
        for (int i = 0; i < 2; ++i)
        {
            auto& tierObject = engine::GameObject::Create("Tier" + std::to_string(i), &holder.transform());
            tiers[i] = &tierObject.AddComponent<SlingshotUpgradeInfo>();
            tiers[i]->RopeWidth = 0.04f * static_cast<float>(i + 1);
            tiers[i]->RopeMaterial = std::make_shared<engine::Material>("Unlit");
        }
        tieredBand = &object.AddComponent<FakeBand>();
        tiered->SetRope(tieredBand);
        tiered->SetTracks(UpgradesManager::Slingshot(), UpgradesManager::Sled());
        object.SetActive(true);
    }

    SlingshotController* tiered = nullptr;
    SlingshotUpgradeInfo* tiers[2] = {};
    FakeBand* tieredBand = nullptr;
};

TEST_F(SlingshotTiersTest, ARiseToTheNextTierAnnouncesTheLevelUpAndItsRevealDressesTheBand)
{
    // Shown at once when it woke: the band took tier 0's look without a level-up.
    EXPECT_EQ(tiered->CurrentUpdate.TryGet(), tiers[0]);
    EXPECT_FLOAT_EQ(tieredBand->width, 1.5f * 0.04f);
    EXPECT_EQ(tieredBand->material, tiers[0]->RopeMaterial);

    events->Clear();
    UpgradesManager::Slingshot()->SetValue(6);
    EXPECT_EQ(tiered->CurrentUpdate.TryGet(), tiers[1]);
    EXPECT_EQ(
        Lines("UpgradeLevelUpEvent"),
        std::vector<std::string>{"UpgradeLevelUpEvent upgradeInfo=set displayName=\"\" cameraOverride=null"});
    // The level-up presentation reveals the tier later; only then does the band change.
    EXPECT_FLOAT_EQ(tieredBand->width, 1.5f * 0.04f);
    tiers[1]->SetActive(true, true);
    EXPECT_FLOAT_EQ(tieredBand->width, 1.5f * 0.08f);
    EXPECT_EQ(tieredBand->material, tiers[1]->RopeMaterial);

    // A fall shows the lower tier at once, announcing nothing.
    events->Clear();
    UpgradesManager::Slingshot()->SetValue(2);
    EXPECT_EQ(tiered->CurrentUpdate.TryGet(), tiers[0]);
    EXPECT_EQ(events->Count("UpgradeLevelUpEvent"), 0u);
    EXPECT_FLOAT_EQ(tieredBand->width, 1.5f * 0.04f);
}

}
}
