/*
 * Checks the event structs against literal values and checks the text that the recorder writes for
 * them. The tests either build an event and read its fields, or raise events on EventBus and
 * compare the recorder's lines with a list in the order of raising. Small fake task and product
 * types feed the event constructors in place of the live ones. A recorder has to exist before the
 * raise it should note, so each recorder test creates it first.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/math/AnimationCurve.h"
#include "events/EventBus.h"
#include "events/Events.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

class EventCatalogueTest : public tests::GameTest
{
};

// Stand-ins for the daily-task types of the live features, shaped as the quest
// constructors read them: definition and reward definition by pointer, progress by value.
struct FakeRewardDefinition
{
    std::string name;
    std::int32_t amount = 0;
    // The events carry this text as Reward.ID, so the chest row expects "RegularChest" back.
    std::string GetName() const { return name; }
    // An integer here but a float in the event's Reward.Value: 50 coins are expected back as
    // 50.0f.
    std::int32_t GetAmount() const { return amount; }
};

struct FakeDefinition
{
    std::string ID;
    std::string Description;
    std::int32_t SatisfyValue = 0;
    // Null stands for a quest without a reward; the event then has an empty reward ID and a value
    // of 0. When set, the target must outlive the definition, which does not own it.
    const FakeRewardDefinition* RewardDefinition = nullptr;
};

struct FakeProgress
{
    // Kept as a float, while the quest results event stores a whole number: 2.9 arrives there as
    // 2.
    float Value = 0.0f;
    // Left at its default, it reaches the event as the ticks of DateTime::MinValue.
    engine::DateTime LastProgressTime;
};

struct FakeTask
{
    // Not owned. The tests declare the definition before the task so that it is still there when
    // the event constructor reads it.
    const FakeDefinition* definition = nullptr;
    FakeProgress progress;
};

// Offers the feature name as a data member, while ProductWithProperty offers the same name through
// a method. Together they make the test compile the event's constructor for both shapes of
// product.
struct ProductWithField
{
    std::string FeatureId = "auto_triple_coins";
};

struct ProductWithProperty
{
    std::string FeatureId() const { return "auto_triple_coins"; }
};

// Yields a non-null T* without building a T, for events that hold a pointer to a type whose real
// construction does not matter here. The static array exists once per T, so repeated calls for one
// type return the same address.
template <typename T>
T* FakePointer()
{
    // Never dereferenced: the events only carry the address.
    alignas(16) static std::byte storage[16];
    return reinterpret_cast<T*>(storage);
}

// The unnamed parameter serves to deduce T... from the list. The fold over the comma operator
// raises the types from left to right, so the recorded lines come out in catalogue order and can
// be compared as one list.
template <typename... T>
void RaiseDefaultOfEach(EventTypeList<T...>)
{
    (EventBus<>::Raise<T>(), ...);
}

// The two arguments end up in separate fields. The first is raised to at least 0 and becomes
// score; the second becomes score01 as it is, even at 1.5. So (-3, 0.5) gives score 0 and score01
// 0.5.
TEST_F(EventCatalogueTest, ScoreChangedEventClampsOnlyTheScore)
{
    struct Case
    {
        float score, scoreClamped, expectedScore01, expectedScore;
    };
    // The expected numbers are inputs passed through or plain 0, so exact float comparison is
    // right here and no tolerance is needed.
    for (const Case& c :
         {Case{-3.0f, 0.5f, 0.5f, 0.0f}, Case{10.0f, 1.5f, 1.5f, 10.0f}, Case{42.5f, 0.25f, 0.25f, 42.5f}})
    {
        const ScoreChangedEvent event(c.score, c.scoreClamped);
        EXPECT_EQ(event.score01, c.expectedScore01) << c.score << ", " << c.scoreClamped;
        EXPECT_EQ(event.score, c.expectedScore) << c.score << ", " << c.scoreClamped;
    }
}

// Here score01 is computed: the score over the level length, held between 0 and 1. 25 of 100 gives
// 0.25, 250 of 100 gives 1 and -3 gives 0. The score field has a lower bound of 0 but no upper
// one, so 250 stays 250.
TEST_F(EventCatalogueTest, BestScoreChangedEventDividesTheClampedScoreByTheLength)
{
    struct Case
    {
        float score, levelLenght, expectedScore01, expectedScore;
    };
    for (const Case& c : {Case{-3.0f, 100.0f, 0.0f, 0.0f}, Case{250.0f, 100.0f, 1.0f, 250.0f},
                          Case{25.0f, 100.0f, 0.25f, 25.0f}, Case{1.0f, 1.0f, 1.0f, 1.0f}})
    {
        const BestScoreChangedEvent event(c.score, c.levelLenght);
        EXPECT_EQ(event.score01, c.expectedScore01) << c.score << ", " << c.levelLenght;
        EXPECT_EQ(event.score, c.expectedScore) << c.score << ", " << c.levelLenght;
    }
}

// Both quest events are built from one task, which is changed before the checks. The results must
// still show the values from the moment of construction.
TEST_F(EventCatalogueTest, QuestEventsCopyTheTaskAsItStandsAtConstruction)
{
    const FakeRewardDefinition chest{"RegularChest", 1};
    const FakeRewardDefinition coins{"Coins", 50};
    struct Case
    {
        const FakeRewardDefinition* reward;
        std::int32_t goal;
        float value;
        // The progress with its fraction dropped. The goal does not cap it: a value of 12 with a
        // goal of 10 stays 12.
        std::int32_t expectedCurrent;
        std::string expectedRewardId;
        float expectedRewardValue;
    };
    // The rows cover a fraction (2.9 becomes 2), progress past the goal, no progress at all, and a
    // definition without a reward.
    const std::vector<Case> cases = {
        {&chest, 10, 2.9f, 2, "RegularChest", 1.0f},
        {&coins, 10, 12.0f, 12, "Coins", 50.0f},
        {&coins, 5, 0.0f, 0, "Coins", 50.0f},
        {nullptr, 5, 1.0f, 1, "", 0.0f},
    };
    for (const Case& c : cases)
    {
        const FakeDefinition definition{"collect_coins", "Collect coins", c.goal, c.reward};
        FakeTask task{&definition, {c.value, engine::DateTime(2025, 3, 4, 10, 30, 0)}};
        const auto set = std::make_shared<const QuestsSetData>(1, 3, 2);

        const QuestCompletedEvent completed(task, set);
        const QuestResultsEvent results(task, set);
        // The event keeps the date as a raw tick count, so the comparison further down is made on
        // ticks and not on DateTime objects.
        const std::int64_t progressTicks = task.progress.LastProgressTime.Ticks();
        // If the event referred to the task instead of copying it, the first row would now show a
        // CurrentValue of 102 in place of 2.
        task.progress.Value += 100.0f;

        // Compares pointers, not contents: both events must share the set record they were given,
        // whereas the definition becomes a new record.
        EXPECT_EQ(completed.SetData, set);
        // ASSERT ends the test on null, because the next lines read through the pointer.
        ASSERT_NE(completed.QuestDefinition, nullptr);
        EXPECT_EQ(completed.QuestDefinition->ID, "collect_coins");
        EXPECT_EQ(completed.QuestDefinition->Description, "Collect coins");
        EXPECT_EQ(completed.QuestDefinition->SatisfyValue, c.goal);
        EXPECT_EQ(completed.Reward.ID, c.expectedRewardId);
        EXPECT_EQ(completed.Reward.Value, c.expectedRewardValue);

        EXPECT_EQ(results.SetData, set);
        EXPECT_NE(results.QuestDefinition, completed.QuestDefinition) << "a new definition record per event";
        ASSERT_NE(results.Progress, nullptr);
        EXPECT_EQ(results.Progress->CurrentValue, c.expectedCurrent) << c.value;
        EXPECT_EQ(results.Progress->LastProgressTime.count(), progressTicks);
        EXPECT_EQ(results.Reward.ID, c.expectedRewardId);
    }
}

// Also covers a null set and a null reward, which the constructor has to accept without reading
// through them.
TEST_F(EventCatalogueTest, QuestProgressOfATaskThatNeverProgressedHasTheMinimumDate)
{
    const FakeDefinition definition{"airtime", "Fly", 30, nullptr};
    // The task is a temporary that is gone after this statement, so the checks below need the
    // event to have its own copy of the progress.
    const QuestResultsEvent results(FakeTask{&definition, {}}, nullptr);
    EXPECT_EQ(results.Progress->CurrentValue, 0);
    EXPECT_EQ(engine::DateTime(results.Progress->LastProgressTime.count()), engine::DateTime::MinValue);
}

// A plain cast from float to int is undefined for NaN and for values outside the int range, so
// FromProgress has to settle these cases itself: NaN gives 0, and 3e9 or infinity gives INT32_MAX.
// Truncation goes toward zero, so -2.9 becomes -2 and not -3.
TEST_F(EventCatalogueTest, QuestProgressTruncatesTowardZeroAndSaturates)
{
    struct Case
    {
        float value;
        std::int32_t expected;
    };
    for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{std::nanf(""), 0}, Case{3.0e9f, INT32_MAX},
                          Case{-3.0e9f, INT32_MIN}, Case{std::numeric_limits<float>::infinity(), INT32_MAX}})
        EXPECT_EQ(QuestProgressData::FromProgress(c.value, Ticks{0}).CurrentValue, c.expected) << c.value;
}

TEST_F(EventCatalogueTest, TimeLimitedFeatureEventTakesTheProductsFeatureAndTheDuration)
{
    const engine::TimeSpan twoHours = engine::TimeSpan::FromHours(2.0);

    const TimeLimitedFeaturePurchasedEvent fromField(ProductWithField{}, twoHours);
    EXPECT_EQ(fromField.FeatureId, "auto_triple_coins");
    // The event counts ticks, so two hours must equal twice TicksPerHour.
    EXPECT_EQ(fromField.Duration.count(), 2 * engine::TimeSpan::TicksPerHour);

    // A raw tick count is accepted as well as a TimeSpan, and a negative one is kept, not raised
    // to 0.
    const TimeLimitedFeaturePurchasedEvent fromProperty(ProductWithProperty{}, Ticks{-5});
    EXPECT_EQ(fromProperty.FeatureId, "auto_triple_coins");
    EXPECT_EQ(fromProperty.Duration.count(), -5);
}

// Raises one default-built event per type in AllEventTypes and compares the complete output.
// Adding, removing or reordering a type, or changing the fields the recorder prints, needs the
// matching change in this list.
TEST_F(EventCatalogueTest, DefaultFormOfEveryTypeIsAllZero)
{
    tests::EventRecorder recorder;
    RaiseDefaultOfEach(AllEventTypes{});

    // Unset pointers print as null and empty strings as a pair of quotes, which keeps the two
    // apart. Enum fields print the name of their default value, such as Menu or Unavailable.
    const std::vector<std::string> expected = {
        "GameStateChangedEvent state=Menu previousState=Menu cut=false finish=false",
        "RestartEvent startType=New",
        "RunEndedEvent runInfo=null",
        "LevelCompletedEvent",
        "PlayerCrushEvent",
        "LevelChangedEvent index=0",
        "LevelLoadingStartEvent index=0 actualIndex=0",
        "LevelLoadingEndEvent index=0 actualIndex=0",
        "ScoreChangedEvent score01=0 score=0",
        "BestScoreChangedEvent score01=0 score=0",
        "LaunchForceChangedEvent launchForce=(0,0)",
        "LaunchedEvent isSuccess=false launchForce=(0,0)",
        "CurrencySpentEvent currency=null amount=0 reason=\"\"",
        "UpgradeLevelUpEvent upgradeInfo=null displayName=\"\" cameraOverride=null",
        "CrashStateChangedEvent crashed=false",
        "StopStateChangedEvent stopped=false finished=false",
        "SpeedChangedEvent speed=0 verticalSpeed=0",
        "PhysicsBodyChangedEvent physicsBody=null lockCameraHorizon=false",
        "GroundEnterEvent",
        "GroundLeaveEvent",
        "SteeredEvent input=(0,0) inputSteering=0",
        "DriftEvent angle=0",
        "AirTimeStartedEvent",
        "AirTimeUpdatedEvent distance=0 duration=0 reward=0",
        "AirTimeEndedEvent distance=0 duration=0 reward=0",
        "TrickStartedEvent",
        "TrickEndedEvent",
        "RampJumpedEvent",
        "JumpedEvent",
        "BoosterStateChangedEvent state=Unavailable",
        "BoosterAppliedEvent",
        "CarPullModifierEvent Multiplier=0 Duration=0 Curve=null",
        "BoosterActivatedEvent BoosterType=\"\" PurchaseType=\"\"",
        "SkinChangedEvent skin=null",
        "SledChangedEvent sled=null",
        "SkinPurchasedEvent skinData=null",
        "CurrencyCollectableCollectedEvent currency=null count=0 audioSettings=null",
        "BatteryCollectedEvent",
        "GiftCollectableCollectedEvent giftId={0,0,0,0}",
        "ChestCollectedEvent chest=null",
        "ChestRewardClaimedEvent chestConfig=null",
        "TripleItCollectedEvent",
        "MeteoriteImpactEvent position=(0,0,0) strength=0",
        "UiShownEvent UiName=\"\" Type=GameMenu Source=\"\"",
        "UiInteractionEvent UiName=\"\" Type=GameMenu Source=\"\" Action=Close",
        "OpenIAPStoreEvent",
        "ISecredDebugPressedEvent",
        "QuestCompletedEvent SetData=null QuestDefinition=null Reward={ID=\"\",Value=0}",
        "QuestResultsEvent SetData=null QuestDefinition=null Progress=null Reward={ID=\"\",Value=0}",
        "QuestsReviewedEvent",
        "HillHelperOfferProposeEvent productData=null",
        "HillHelperOfferCompleteEvent accepted=false",
        "HillHelperOfferTriggerActivation",
        "TimeLimitedFeaturePurchasedEvent FeatureId=\"\" Duration=0",
    };
    EXPECT_EQ(recorder.lines(), expected);
}

// Uses filled-in events, so that a field that is left out, swapped or printed in another form
// changes the text. Plain pointers appear as set, while shared records such as the run info are
// written out field by field.
TEST_F(EventCatalogueTest, RecorderWritesEveryFieldInOrder)
{
    tests::EventRecorder recorder;
    auto runInfo = std::make_shared<RunInfo>();
    // Progress and BatteriesCollected are not assigned in this block; the expected line shows them
    // as 0.
    runInfo->LevelIndex = 2;
    runInfo->LevelName = 2;
    runInfo->ID = 13;
    runInfo->StartedType = LevelStartType::Restart;
    runInfo->MiniLevelID = 1;
    runInfo->CrashColliderName = "none";
    // The event below takes the address of this local, so it has to be alive when the event is
    // raised.
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    EventBus<>::Raise(GameStateChangedEvent(GameState::Play, GameState::Slingshot, false, false));
    EventBus<>::Raise(RunEndedEvent(runInfo));
    EventBus<>::Raise(CurrencySpentEvent(FakePointer<Currency>(), 1, "slingshot_launch"));
    // 0.25 and -1.5 have exact binary forms, so the printed text carries no rounding digits.
    EventBus<>::Raise(LaunchedEvent(true, engine::Vector2(0.25f, -1.5f)));
    EventBus<>::Raise(CarPullModifierEvent(0.5f, 1.0f, &curve));
    // The last word is the largest 32-bit unsigned value; it must print as 4294967295 and not as
    // -1.
    EventBus<>::Raise(GiftCollectableCollectedEvent(SerializableGuid(1, 2, 3, 4294967295u)));
    EventBus<>::Raise(MeteoriteImpactEvent(engine::Vector3(1.0f, -2.0f, 0.125f), 1.0f));
    EventBus<>::Raise(UiInteractionEvent("main_menu_window", UiAnalyticsType::RvOffer, "session_start",
                                         UiAnalyticsAction::TripleIt));
    // This constructor takes finished records, in contrast to the one that reads them out of a
    // task.
    EventBus<>::Raise(QuestCompletedEvent(
        std::make_shared<const QuestsSetData>(0, 3, 1),
        std::make_shared<const QuestDefinitionData>("ramp_jumps", "Jump", 5), RewardData("Coins", 50.0f)));
    EventBus<>::Raise(TimeLimitedFeaturePurchasedEvent("auto_triple_coins", Ticks{36'000'000'000}));

    const std::vector<std::string> expected = {
        "GameStateChangedEvent state=Play previousState=Slingshot cut=false finish=false",
        "RunEndedEvent runInfo={LevelIndex=2,LevelName=2,ID=13,StartedType=Restart,Progress=0,MiniLevelID=1,"
        "BatteriesCollected=0,CrashColliderName=\"none\"}",
        "CurrencySpentEvent currency=set amount=1 reason=\"slingshot_launch\"",
        "LaunchedEvent isSuccess=true launchForce=(0.25,-1.5)",
        "CarPullModifierEvent Multiplier=0.5 Duration=1 Curve=set",
        "GiftCollectableCollectedEvent giftId={1,2,3,4294967295}",
        "MeteoriteImpactEvent position=(1,-2,0.125) strength=1",
        "UiInteractionEvent UiName=\"main_menu_window\" Type=RvOffer Source=\"session_start\" "
        "Action=TripleIt",
        "QuestCompletedEvent SetData={SetID=0,TotalQuests=3,FinishedQuests=1} "
        "QuestDefinition={ID=\"ramp_jumps\",Description=\"Jump\",SatisfyValue=5} "
        "Reward={ID=\"Coins\",Value=50}",
        "TimeLimitedFeaturePurchasedEvent FeatureId=\"auto_triple_coins\" Duration=36000000000",
    };
    EXPECT_EQ(recorder.lines(), expected);
    EXPECT_EQ(recorder.Count("LaunchedEvent"), 1u);
    EXPECT_EQ(recorder.Count("Launched"), 0u) << "counts whole type names only";
    EXPECT_TRUE(recorder.Contains("LaunchedEvent isSuccess=true launchForce=(0.25,-1.5)"));
    // Contains compares whole lines, so the start of a recorded line is no match.
    EXPECT_FALSE(recorder.Contains("LaunchedEvent isSuccess=true"));
}

// Two recorders listen at once, and the end of the block destroys the inner one. Raising
// afterwards must reach the outer recorder alone, and the destroyed one must leave no slot on the
// bus.
TEST_F(EventCatalogueTest, RecorderStopsRecordingWhenDestroyed)
{
    tests::EventRecorder outer;
    {
        tests::EventRecorder inner;
        EventBus<>::Raise(CrashStateChangedEvent(true));
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"CrashStateChangedEvent crashed=true"});
    }
    EventBus<>::Raise<JumpedEvent>();
    // Drops the lines so far, including the crash event that both recorders heard, but keeps the
    // subscription: the next raise is recorded as the first line.
    outer.Clear();
    EventBus<>::Raise(CrashStateChangedEvent(false));
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"CrashStateChangedEvent crashed=false"});
    EXPECT_EQ(EventBus<CrashStateChangedEvent>::SlotCount(), 1u) << "only the outer recorder's slot is left";
}

// Equality and hash must both depend on all four words and on their positions, because the guid
// serves as a key in unordered containers.
TEST_F(EventCatalogueTest, SerializableGuidComparesAndHashesAllFourWords)
{
    const SerializableGuid guid(1, 2, 3, 4);
    EXPECT_EQ(guid, SerializableGuid(1, 2, 3, 4));
    EXPECT_EQ(std::hash<SerializableGuid>{}(guid),
              std::hash<SerializableGuid>{}(SerializableGuid(1, 2, 3, 4)));

    // The first four entries set one word to 0 each, the next three reorder words, and the last is
    // the default guid. The reordered ones expose a hash that merely adds or XORs the words, which
    // would give (2,1,3,4) the same result as (1,2,3,4).
    const std::vector<SerializableGuid> others = {
        {0, 2, 3, 4}, {1, 0, 3, 4}, {1, 2, 0, 4}, {1, 2, 3, 0}, {2, 1, 3, 4}, {1, 2, 4, 3}, {3, 4, 1, 2}, {},
    };
    // Starts with the reference guid's hash. Eight further distinct hashes make nine entries; a
    // collision would leave fewer.
    std::unordered_set<std::size_t> hashes = {std::hash<SerializableGuid>{}(guid)};
    for (const SerializableGuid& other : others)
    {
        EXPECT_NE(guid, other) << other._a << "," << other._b << "," << other._c << "," << other._d;
        hashes.insert(std::hash<SerializableGuid>{}(other));
    }
    EXPECT_EQ(hashes.size(), others.size() + 1) << "distinct guids, distinct hashes";

    // Three guids go in and two remain, since the second equals the first.
    std::unordered_set<SerializableGuid> collected = {guid, SerializableGuid(1, 2, 3, 4), others[0]};
    EXPECT_EQ(collected.size(), 2u);
}

}
}
