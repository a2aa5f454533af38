/*
 * Gathers the event headers into one include and names their record types in a single compile-time
 * list. The list exists purely in the type system: `AllEventTypes` is an alias for an empty
 * template whose parameter pack holds the types, so no event object is created and the list takes
 * no part in delivering events. Code that must treat each type alike can recover the pack by
 * matching on `EventTypeList<T...>`. A new event needs three edits here: its include, its entry
 * under the fitting domain, and the expected count at the end.
 */
#pragma once

// Every event record of the game, and the list of their types.

#include <cstddef>

#include "events/AirTimeEndedEvent.h"
#include "events/AirTimeStartedEvent.h"
#include "events/AirTimeUpdatedEvent.h"
#include "events/BatteryCollectedEvent.h"
#include "events/BestScoreChangedEvent.h"
#include "events/BoosterActivatedEvent.h"
#include "events/BoosterAppliedEvent.h"
#include "events/BoosterStateChangedEvent.h"
#include "events/CarPullModifierEvent.h"
#include "events/ChestCollectedEvent.h"
#include "events/ChestRewardClaimedEvent.h"
#include "events/CrashStateChangedEvent.h"
#include "events/CurrencyCollectableCollectedEvent.h"
#include "events/CurrencySpentEvent.h"
#include "events/DriftEvent.h"
#include "events/GameStateChangedEvent.h"
#include "events/GiftCollectableCollectedEvent.h"
#include "events/GroundEnterEvent.h"
#include "events/GroundLeaveEvent.h"
#include "events/HillHelperOfferCompleteEvent.h"
#include "events/HillHelperOfferProposeEvent.h"
#include "events/HillHelperOfferTriggerActivation.h"
#include "events/ISecredDebugPressedEvent.h"
#include "events/JumpedEvent.h"
#include "events/LaunchForceChangedEvent.h"
#include "events/LaunchedEvent.h"
#include "events/LevelChangedEvent.h"
#include "events/LevelCompletedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "events/LevelLoadingStartEvent.h"
#include "events/MeteoriteImpactEvent.h"
#include "events/OpenIAPStoreEvent.h"
#include "events/PhysicsBodyChangedEvent.h"
#include "events/PlayerCrushEvent.h"
#include "events/QuestCompletedEvent.h"
#include "events/QuestResultsEvent.h"
#include "events/QuestsReviewedEvent.h"
#include "events/RampJumpedEvent.h"
#include "events/RestartEvent.h"
#include "events/RunEndedEvent.h"
#include "events/ScoreChangedEvent.h"
#include "events/SkinChangedEvent.h"
#include "events/SkinPurchasedEvent.h"
#include "events/SledChangedEvent.h"
#include "events/SpeedChangedEvent.h"
#include "events/SteeredEvent.h"
#include "events/StopStateChangedEvent.h"
#include "events/TimeLimitedFeaturePurchasedEvent.h"
#include "events/TrickEndedEvent.h"
#include "events/TrickStartedEvent.h"
#include "events/TripleItCollectedEvent.h"
#include "events/UiInteractionEvent.h"
#include "events/UiShownEvent.h"
#include "events/UpgradeLevelUpEvent.h"

namespace snowsling
{

/// A compile-time list of event types.
template <typename... T>
struct EventTypeList
{
    // Taken from the pack's length at compile time, so no instance is needed. It counts entries
    // rather than distinct types: `EventTypeList<JumpedEvent, JumpedEvent>::Count` is 2, and an
    // empty list gives 0.
    static constexpr std::size_t Count = sizeof...(T);
};

/// Every event type of the catalogue, grouped by domain (see CATALOGUE.md).
using AllEventTypes = EventTypeList<
    // Game state and run flow
    GameStateChangedEvent, RestartEvent, RunEndedEvent, LevelCompletedEvent, PlayerCrushEvent,
    // Level loading and score
    LevelChangedEvent, LevelLoadingStartEvent, LevelLoadingEndEvent, ScoreChangedEvent, BestScoreChangedEvent,
    // Slingshot, launch and upgrades
    LaunchForceChangedEvent, LaunchedEvent, CurrencySpentEvent, UpgradeLevelUpEvent,
    // Vehicle state
    CrashStateChangedEvent, StopStateChangedEvent, SpeedChangedEvent, PhysicsBodyChangedEvent,
    GroundEnterEvent, GroundLeaveEvent, SteeredEvent, DriftEvent,
    // Air time, tricks and jumps
    AirTimeStartedEvent, AirTimeUpdatedEvent, AirTimeEndedEvent, TrickStartedEvent, TrickEndedEvent,
    RampJumpedEvent, JumpedEvent,
    // Booster and customisation
    BoosterStateChangedEvent, BoosterAppliedEvent, CarPullModifierEvent, BoosterActivatedEvent,
    SkinChangedEvent, SledChangedEvent, SkinPurchasedEvent,
    // Collection and rewards
    CurrencyCollectableCollectedEvent, BatteryCollectedEvent, GiftCollectableCollectedEvent,
    ChestCollectedEvent, ChestRewardClaimedEvent, TripleItCollectedEvent, MeteoriteImpactEvent,
    // Interface and developer
    UiShownEvent, UiInteractionEvent, OpenIAPStoreEvent, ISecredDebugPressedEvent,
    // Tasks and offers
    QuestCompletedEvent, QuestResultsEvent, QuestsReviewedEvent, HillHelperOfferProposeEvent,
    HillHelperOfferCompleteEvent, HillHelperOfferTriggerActivation, TimeLimitedFeaturePurchasedEvent>;

// Stops the build when an entry is added or removed without updating this number, which makes a
// change to the catalogue deliberate. The domain groups above hold 5, 5, 4, 8, 7, 7, 7, 4 and 7
// entries, 54 together. Only the total is compared, so replacing one type with another passes, and
// so does a repeated entry that takes the place of a dropped one.
static_assert(AllEventTypes::Count == 54);

}
