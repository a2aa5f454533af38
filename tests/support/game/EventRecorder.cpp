/*
 * Turns each delivered game event into one line of text and keeps the lines in delivery order.
 * Constructing an EventRecorder registers Record for the types in AllEventTypes; a delivery then
 * runs Record, the event's Describe overload, LineWriter and one Append overload per field.
 * Records nested in an event go through RecordWriter, which adds braces and commas. Format takes
 * the same Describe path without a bus. The order of declarations matters: a template here finds
 * the helpers of the unnamed namespace only if they are declared above it.
 */
#include "tests/support/game/EventRecorder.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <system_error>

#include "events/EventBus.h"

namespace snowsling::tests
{

namespace
{

// Through the integer overload flags would print as 1 and 0. A field of type std::int64_t or
// double has no exact overload and converts equally well to several of these, so it fails to
// compile as ambiguous instead of being narrowed.
void Append(std::string& out, bool value)
{
    out += value ? "true" : "false";
}

void Append(std::string& out, std::int32_t value)
{
    out += std::to_string(value);
}

void Append(std::string& out, std::uint32_t value)
{
    out += std::to_string(value);
}

// std::to_chars without a precision gives the shortest digits that read back to the same float,
// whatever the locale: 0.1f becomes 0.1, where std::to_string would give 0.100000.
void Append(std::string& out, float value)
{
    // A float needs at most 9 significant digits, so with sign, point and exponent it takes no
    // more than 15 characters; 32 suffice and the error code needs no check.
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // No terminating zero is written, so the end pointer has to bound the copy.
    out.append(buffer, result.ptr);
}

void Append(std::string& out, const std::string& value)
{
    out += '"';
    out += value;
    out += '"';
}

// The constraint makes this the exact match for enumerations, so an unscoped one is not promoted
// and printed as a number. ToString is found through the enumeration's type at instantiation.
template <typename E>
requires std::is_enum_v<E>
void Append(std::string& out, E value)
{
    out += ToString(value);
}

void Append(std::string& out, engine::Vector2 value)
{
    out += '(';
    Append(out, value.x);
    out += ',';
    Append(out, value.y);
    out += ')';
}

void Append(std::string& out, engine::Vector3 value)
{
    out += '(';
    Append(out, value.x);
    out += ',';
    Append(out, value.y);
    out += ',';
    Append(out, value.z);
    out += ')';
}

// Prints only whether the pointer is set, since an address would differ between runs. The template
// beats the conversion to bool. It would also take a const char* and lose its text, so text fields
// have to be std::string to be quoted.
template <typename T>
void Append(std::string& out, T* pointer)
{
    out += pointer != nullptr ? "set" : "null";
}

void Append(std::string& out, const SerializableGuid& guid)
{
    out += '{';
    Append(out, guid._a);
    out += ',';
    Append(out, guid._b);
    out += ',';
    Append(out, guid._c);
    out += ',';
    Append(out, guid._d);
    out += '}';
}

// Writes the raw count without a unit, so an expected line must give ticks, not seconds.
void Append(std::string& out, Ticks ticks)
{
    out += std::to_string(ticks.count());
}

/// `{Name=value,...}` of one record.
class RecordWriter
{
public:
    // The brace opened here is closed by the destructor. As a temporary the writer lives to the
    // end of the full expression, so the closing brace lands after the last chained Field; a named
    // writer would close only at the end of its scope.
    explicit RecordWriter(std::string& out) : _out(out) { _out += '{'; }
    ~RecordWriter() { _out += '}'; }
    // A copy would run the destructor a second time and add a stray closing brace.
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Lookup of Append sees only the overloads declared above this class. The record overloads
    // come later, so a record that holds another record directly needs that one's overload moved
    // above RecordWriter.
    template <typename V>
    RecordWriter& Field(std::string_view name, const V& value)
    {
        // The comma goes before each field but the first, so none trails before the brace:
        // {A=1,B=2}.
        if (!_first)
            _out += ',';
        _first = false;
        _out += name;
        _out += '=';
        Append(_out, value);
        return *this;
    }

private:
    std::string& _out;
    bool _first = true;
};

// Nothing ties these names to the struct: a member added to RunInfo stays out of the lines until
// it gets a Field call here. The order of the calls is the order in the text, which whole-line
// comparisons depend on.
void Append(std::string& out, const RunInfo& info)
{
    RecordWriter(out)
        .Field("LevelIndex", info.LevelIndex)
        .Field("LevelName", info.LevelName)
        .Field("ID", info.ID)
        .Field("StartedType", info.StartedType)
        .Field("Progress", info.Progress)
        .Field("MiniLevelID", info.MiniLevelID)
        .Field("BatteriesCollected", info.BatteriesCollected)
        .Field("CrashColliderName", info.CrashColliderName);
}

void Append(std::string& out, const QuestsSetData& data)
{
    RecordWriter(out)
        .Field("SetID", data.SetID)
        .Field("TotalQuests", data.TotalQuests)
        .Field("FinishedQuests", data.FinishedQuests);
}

void Append(std::string& out, const QuestDefinitionData& data)
{
    RecordWriter(out)
        .Field("ID", data.ID)
        .Field("Description", data.Description)
        .Field("SatisfyValue", data.SatisfyValue);
}

void Append(std::string& out, const QuestProgressData& data)
{
    RecordWriter(out)
        .Field("CurrentValue", data.CurrentValue)
        .Field("LastProgressTime", data.LastProgressTime);
}

void Append(std::string& out, const RewardData& data)
{
    RecordWriter(out).Field("ID", data.ID).Field("Value", data.Value);
}

// Matches only a std::shared_ptr to a const record; one to a non-const record is not deduced. Null
// prints without braces, so it differs from a record with empty fields. It has to stay below the
// record overloads, because the call on *record finds only those declared before it.
template <typename R>
void Append(std::string& out, const std::shared_ptr<const R>& record)
{
    if (record == nullptr)
        out += "null";
    else
        Append(out, *record);
}

/// `TypeName name=value ...`
class LineWriter
{
public:
    // Starts with the bare type name, and each Field puts its space in front. An event without
    // fields thus has no trailing space and equals its name, which Count and Contains rely on.
    explicit LineWriter(std::string_view typeName) : _text(typeName) {}

    template <typename V>
    LineWriter& Field(std::string_view name, const V& value)
    {
        _text += ' ';
        _text += name;
        _text += '=';
        Append(_text, value);
        return *this;
    }

    // Moves the text out and leaves the writer spent, so it comes last in a chain. The result is
    // returned by value and outlives the temporary writer.
    std::string Take() { return std::move(_text); }

private:
    std::string _text;
};

// One overload per event type serves both Record and Format. Type and field names are literals, so
// the compiler does not notice one that lags behind a renamed or added member. An AllEventTypes
// entry without an overload does not compile, because RegisterAll instantiates Record for it.
std::string Describe(const GameStateChangedEvent& event)
{
    return LineWriter("GameStateChangedEvent")
        .Field("state", event.state)
        .Field("previousState", event.previousState)
        .Field("cut", event.cut)
        .Field("finish", event.finish)
        .Take();
}

std::string Describe(const RestartEvent& event)
{
    return LineWriter("RestartEvent").Field("startType", event.startType).Take();
}

std::string Describe(const RunEndedEvent& event)
{
    return LineWriter("RunEndedEvent").Field("runInfo", event.runInfo).Take();
}

// The parameter only selects the overload. Deliveries of an event without fields give identical
// lines, so a test can tell them apart only by count and position.
std::string Describe(const LevelCompletedEvent&)
{
    return LineWriter("LevelCompletedEvent").Take();
}

std::string Describe(const PlayerCrushEvent&)
{
    return LineWriter("PlayerCrushEvent").Take();
}

std::string Describe(const LevelChangedEvent& event)
{
    return LineWriter("LevelChangedEvent").Field("index", event.index).Take();
}

std::string Describe(const LevelLoadingStartEvent& event)
{
    return LineWriter("LevelLoadingStartEvent")
        .Field("index", event.index)
        .Field("actualIndex", event.actualIndex)
        .Take();
}

std::string Describe(const LevelLoadingEndEvent& event)
{
    return LineWriter("LevelLoadingEndEvent")
        .Field("index", event.index)
        .Field("actualIndex", event.actualIndex)
        .Take();
}

std::string Describe(const ScoreChangedEvent& event)
{
    return LineWriter("ScoreChangedEvent").Field("score01", event.score01).Field("score", event.score).Take();
}

// The name ends in ScoreChangedEvent, yet Count("ScoreChangedEvent") leaves these lines out, since
// it compares from the start of the line.
std::string Describe(const BestScoreChangedEvent& event)
{
    return LineWriter("BestScoreChangedEvent")
        .Field("score01", event.score01)
        .Field("score", event.score)
        .Take();
}

std::string Describe(const LaunchForceChangedEvent& event)
{
    return LineWriter("LaunchForceChangedEvent").Field("launchForce", event.launchForce).Take();
}

std::string Describe(const LaunchedEvent& event)
{
    return LineWriter("LaunchedEvent")
        .Field("isSuccess", event.isSuccess)
        .Field("launchForce", event.launchForce)
        .Take();
}

std::string Describe(const CurrencySpentEvent& event)
{
    return LineWriter("CurrencySpentEvent")
        .Field("currency", event.currency)
        .Field("amount", event.amount)
        .Field("reason", event.reason)
        .Take();
}

std::string Describe(const UpgradeLevelUpEvent& event)
{
    return LineWriter("UpgradeLevelUpEvent")
        .Field("upgradeInfo", event.upgradeInfo)
        .Field("displayName", event.displayName)
        .Field("cameraOverride", event.cameraOverride)
        .Take();
}

std::string Describe(const CrashStateChangedEvent& event)
{
    return LineWriter("CrashStateChangedEvent").Field("crashed", event.crashed).Take();
}

std::string Describe(const StopStateChangedEvent& event)
{
    return LineWriter("StopStateChangedEvent")
        .Field("stopped", event.stopped)
        .Field("finished", event.finished)
        .Take();
}

std::string Describe(const SpeedChangedEvent& event)
{
    return LineWriter("SpeedChangedEvent")
        .Field("speed", event.speed)
        .Field("verticalSpeed", event.verticalSpeed)
        .Take();
}

std::string Describe(const PhysicsBodyChangedEvent& event)
{
    return LineWriter("PhysicsBodyChangedEvent")
        .Field("physicsBody", event.physicsBody)
        .Field("lockCameraHorizon", event.lockCameraHorizon)
        .Take();
}

std::string Describe(const GroundEnterEvent&)
{
    return LineWriter("GroundEnterEvent").Take();
}

std::string Describe(const GroundLeaveEvent&)
{
    return LineWriter("GroundLeaveEvent").Take();
}

std::string Describe(const SteeredEvent& event)
{
    return LineWriter("SteeredEvent")
        .Field("input", event.input)
        .Field("inputSteering", event.inputSteering)
        .Take();
}

std::string Describe(const DriftEvent& event)
{
    return LineWriter("DriftEvent").Field("angle", event.angle).Take();
}

std::string Describe(const AirTimeStartedEvent&)
{
    return LineWriter("AirTimeStartedEvent").Take();
}

std::string Describe(const AirTimeUpdatedEvent& event)
{
    return LineWriter("AirTimeUpdatedEvent")
        .Field("distance", event.distance)
        .Field("duration", event.duration)
        .Field("reward", event.reward)
        .Take();
}

// Has the same fields in the same order as AirTimeUpdatedEvent, so only the first word separates
// the two in a record.
std::string Describe(const AirTimeEndedEvent& event)
{
    return LineWriter("AirTimeEndedEvent")
        .Field("distance", event.distance)
        .Field("duration", event.duration)
        .Field("reward", event.reward)
        .Take();
}

std::string Describe(const TrickStartedEvent&)
{
    return LineWriter("TrickStartedEvent").Take();
}

std::string Describe(const TrickEndedEvent&)
{
    return LineWriter("TrickEndedEvent").Take();
}

std::string Describe(const RampJumpedEvent&)
{
    return LineWriter("RampJumpedEvent").Take();
}

std::string Describe(const JumpedEvent&)
{
    return LineWriter("JumpedEvent").Take();
}

std::string Describe(const BoosterStateChangedEvent& event)
{
    return LineWriter("BoosterStateChangedEvent").Field("state", event.state).Take();
}

std::string Describe(const BoosterAppliedEvent&)
{
    return LineWriter("BoosterAppliedEvent").Take();
}

std::string Describe(const CarPullModifierEvent& event)
{
    return LineWriter("CarPullModifierEvent")
        .Field("Multiplier", event.Multiplier)
        .Field("Duration", event.Duration)
        .Field("Curve", event.Curve)
        .Take();
}

std::string Describe(const BoosterActivatedEvent& event)
{
    return LineWriter("BoosterActivatedEvent")
        .Field("BoosterType", event.BoosterType)
        .Field("PurchaseType", event.PurchaseType)
        .Take();
}

std::string Describe(const SkinChangedEvent& event)
{
    return LineWriter("SkinChangedEvent").Field("skin", event.skin).Take();
}

std::string Describe(const SledChangedEvent& event)
{
    return LineWriter("SledChangedEvent").Field("sled", event.sled).Take();
}

std::string Describe(const SkinPurchasedEvent& event)
{
    return LineWriter("SkinPurchasedEvent").Field("skinData", event.skinData).Take();
}

std::string Describe(const CurrencyCollectableCollectedEvent& event)
{
    return LineWriter("CurrencyCollectableCollectedEvent")
        .Field("currency", event.currency)
        .Field("count", event.count)
        .Field("audioSettings", event.audioSettings)
        .Take();
}

std::string Describe(const BatteryCollectedEvent&)
{
    return LineWriter("BatteryCollectedEvent").Take();
}

std::string Describe(const GiftCollectableCollectedEvent& event)
{
    return LineWriter("GiftCollectableCollectedEvent").Field("giftId", event.giftId).Take();
}

std::string Describe(const ChestCollectedEvent& event)
{
    return LineWriter("ChestCollectedEvent").Field("chest", event.chest).Take();
}

std::string Describe(const ChestRewardClaimedEvent& event)
{
    return LineWriter("ChestRewardClaimedEvent").Field("chestConfig", event.chestConfig).Take();
}

std::string Describe(const TripleItCollectedEvent&)
{
    return LineWriter("TripleItCollectedEvent").Take();
}

std::string Describe(const MeteoriteImpactEvent& event)
{
    return LineWriter("MeteoriteImpactEvent")
        .Field("position", event.position)
        .Field("strength", event.strength)
        .Take();
}

std::string Describe(const UiShownEvent& event)
{
    return LineWriter("UiShownEvent")
        .Field("UiName", event.UiName)
        .Field("Type", event.Type)
        .Field("Source", event.Source)
        .Take();
}

std::string Describe(const UiInteractionEvent& event)
{
    return LineWriter("UiInteractionEvent")
        .Field("UiName", event.UiName)
        .Field("Type", event.Type)
        .Field("Source", event.Source)
        .Field("Action", event.Action)
        .Take();
}

std::string Describe(const OpenIAPStoreEvent&)
{
    return LineWriter("OpenIAPStoreEvent").Take();
}

std::string Describe(const ISecredDebugPressedEvent&)
{
    return LineWriter("ISecredDebugPressedEvent").Take();
}

std::string Describe(const QuestCompletedEvent& event)
{
    return LineWriter("QuestCompletedEvent")
        .Field("SetData", event.SetData)
        .Field("QuestDefinition", event.QuestDefinition)
        .Field("Reward", event.Reward)
        .Take();
}

// Progress sits between QuestDefinition and Reward, so an expected line for QuestCompletedEvent
// does not fit here by changing the name alone.
std::string Describe(const QuestResultsEvent& event)
{
    return LineWriter("QuestResultsEvent")
        .Field("SetData", event.SetData)
        .Field("QuestDefinition", event.QuestDefinition)
        .Field("Progress", event.Progress)
        .Field("Reward", event.Reward)
        .Take();
}

std::string Describe(const QuestsReviewedEvent&)
{
    return LineWriter("QuestsReviewedEvent").Take();
}

std::string Describe(const HillHelperOfferProposeEvent& event)
{
    return LineWriter("HillHelperOfferProposeEvent").Field("productData", event.productData).Take();
}

std::string Describe(const HillHelperOfferCompleteEvent& event)
{
    return LineWriter("HillHelperOfferCompleteEvent").Field("accepted", event.accepted).Take();
}

std::string Describe(const HillHelperOfferTriggerActivation&)
{
    return LineWriter("HillHelperOfferTriggerActivation").Take();
}

std::string Describe(const TimeLimitedFeaturePurchasedEvent& event)
{
    return LineWriter("TimeLimitedFeaturePurchasedEvent")
        .Field("FeatureId", event.FeatureId)
        .Field("Duration", event.Duration)
        .Take();
}

}

// Lets a test build the expected line from an event without a recorder or a delivery. As Record
// uses the same Describe, a field left out there goes unnoticed when a recorded line is compared
// with this result.
template <typename T>
std::string EventRecorder::Format(const T& event)
{
    return Describe(event);
}

// Stores finished text, not the event, so later changes to a record the event points to do not
// alter the line.
template <typename T>
void EventRecorder::Record(const T& event)
{
    _lines.push_back(Describe(event));
}

// The unnamed argument only lets the compiler deduce the type list. The fold over the comma
// operator makes one Register call per type, left to right, each binding its own instantiation of
// Record to this object. The handlers hold this, which is why the recorder must stay at one
// address.
template <typename... T>
void EventRecorder::RegisterAll(EventTypeList<T...>)
{
    (EventBus<T>::Register(Bind<&EventRecorder::Record<T>>(this)), ...);
}

// Builds the same bindings again instead of keeping handles from registration, so it has to name
// the same member and the same type list as RegisterAll.
template <typename... T>
void EventRecorder::DeregisterAll(EventTypeList<T...>)
{
    (EventBus<T>::Deregister(Bind<&EventRecorder::Record<T>>(this)), ...);
}

// Hears only what is raised from here on. ResetGameState empties the channels, so a recorder built
// before the fixture's SetUp has lost its handlers when the test body runs.
EventRecorder::EventRecorder()
{
    RegisterAll(AllEventTypes{});
}

// Otherwise the channels would keep handlers bound to a destroyed object, and the next delivery
// would write into its dead vector.
EventRecorder::~EventRecorder()
{
    DeregisterAll(AllEventTypes{});
}

std::size_t EventRecorder::Count(std::string_view typeName) const
{
    std::size_t count = 0;
    for (const std::string& line : _lines)
    {
        const std::string_view text(line);
        // A space or the end of the line must follow the prefix, so Count("Launch") gives 0 for
        // "LaunchedEvent isSuccess=true", while "LaunchedEvent" has size 13 and text[13] is the
        // space. The size test comes first because a line such as "JumpedEvent" has no character
        // at that index. An empty typeName counts nothing, as no line starts with a space.
        if (text.starts_with(typeName) && (text.size() == typeName.size() || text[typeName.size()] == ' '))
            ++count;
    }
    return count;
}

// Every field has to be given; a bare type name matches only an event without fields.
bool EventRecorder::Contains(std::string_view line) const
{
    for (const std::string& recorded : _lines)
    {
        if (recorded == line)
            return true;
    }
    return false;
}

// The body of Format is visible only in this file, so callers elsewhere link against these
// instantiations; a type without one compiles in a test but fails to link. Record needs no such
// list, since RegisterAll uses it here.
template std::string EventRecorder::Format(const GameStateChangedEvent&);
template std::string EventRecorder::Format(const RestartEvent&);
template std::string EventRecorder::Format(const RunEndedEvent&);
template std::string EventRecorder::Format(const LevelCompletedEvent&);
template std::string EventRecorder::Format(const PlayerCrushEvent&);
template std::string EventRecorder::Format(const LevelChangedEvent&);
template std::string EventRecorder::Format(const LevelLoadingStartEvent&);
template std::string EventRecorder::Format(const LevelLoadingEndEvent&);
template std::string EventRecorder::Format(const ScoreChangedEvent&);
template std::string EventRecorder::Format(const BestScoreChangedEvent&);
template std::string EventRecorder::Format(const LaunchForceChangedEvent&);
template std::string EventRecorder::Format(const LaunchedEvent&);
template std::string EventRecorder::Format(const CurrencySpentEvent&);
template std::string EventRecorder::Format(const UpgradeLevelUpEvent&);
template std::string EventRecorder::Format(const CrashStateChangedEvent&);
template std::string EventRecorder::Format(const StopStateChangedEvent&);
template std::string EventRecorder::Format(const SpeedChangedEvent&);
template std::string EventRecorder::Format(const PhysicsBodyChangedEvent&);
template std::string EventRecorder::Format(const GroundEnterEvent&);
template std::string EventRecorder::Format(const GroundLeaveEvent&);
template std::string EventRecorder::Format(const SteeredEvent&);
template std::string EventRecorder::Format(const DriftEvent&);
template std::string EventRecorder::Format(const AirTimeStartedEvent&);
template std::string EventRecorder::Format(const AirTimeUpdatedEvent&);
template std::string EventRecorder::Format(const AirTimeEndedEvent&);
template std::string EventRecorder::Format(const TrickStartedEvent&);
template std::string EventRecorder::Format(const TrickEndedEvent&);
template std::string EventRecorder::Format(const RampJumpedEvent&);
template std::string EventRecorder::Format(const JumpedEvent&);
template std::string EventRecorder::Format(const BoosterStateChangedEvent&);
template std::string EventRecorder::Format(const BoosterAppliedEvent&);
template std::string EventRecorder::Format(const CarPullModifierEvent&);
template std::string EventRecorder::Format(const BoosterActivatedEvent&);
template std::string EventRecorder::Format(const SkinChangedEvent&);
template std::string EventRecorder::Format(const SledChangedEvent&);
template std::string EventRecorder::Format(const SkinPurchasedEvent&);
template std::string EventRecorder::Format(const CurrencyCollectableCollectedEvent&);
template std::string EventRecorder::Format(const BatteryCollectedEvent&);
template std::string EventRecorder::Format(const GiftCollectableCollectedEvent&);
template std::string EventRecorder::Format(const ChestCollectedEvent&);
template std::string EventRecorder::Format(const ChestRewardClaimedEvent&);
template std::string EventRecorder::Format(const TripleItCollectedEvent&);
template std::string EventRecorder::Format(const MeteoriteImpactEvent&);
template std::string EventRecorder::Format(const UiShownEvent&);
template std::string EventRecorder::Format(const UiInteractionEvent&);
template std::string EventRecorder::Format(const OpenIAPStoreEvent&);
template std::string EventRecorder::Format(const ISecredDebugPressedEvent&);
template std::string EventRecorder::Format(const QuestCompletedEvent&);
template std::string EventRecorder::Format(const QuestResultsEvent&);
template std::string EventRecorder::Format(const QuestsReviewedEvent&);
template std::string EventRecorder::Format(const HillHelperOfferProposeEvent&);
template std::string EventRecorder::Format(const HillHelperOfferCompleteEvent&);
template std::string EventRecorder::Format(const HillHelperOfferTriggerActivation&);
template std::string EventRecorder::Format(const TimeLimitedFeaturePurchasedEvent&);

}
