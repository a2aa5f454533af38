/*
 * Keeps one non-negative integer in memory, writes changes through to LocalStorage and tells
 * listeners about them. SetValue, AddValue and SubValue meet in Assign, which loads, clamps,
 * compares, stores and then hands over to Update for the signals. SessionStart has to run before
 * _value or _shownValue mean anything, so reads and changes go through LoadIfNeeded first.
 * _notices is shared by Update and the storage wipe, and lets an outer notice find out that a
 * newer one ran inside it.
 */
#include "foundation/storage/PrefsInt.h"

#include <limits>
#include <utility>

#include "engine/assets/JsonReader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

constexpr std::int64_t kMaxValue = std::numeric_limits<int>::max();

}

PrefsInt::PrefsInt(std::string id, int defaultValue) : _id(std::move(id)), _default(false, defaultValue, {})
{
}

int PrefsInt::Value()
{
    LoadIfNeeded();
    return _value;
}

void PrefsInt::SetValueInMemory(int value)
{
    LoadIfNeeded();
    _value = Clamp(value, "held");
}

int PrefsInt::ShownValue()
{
    LoadIfNeeded();
    return _shownValue;
}

int PrefsInt::Default() const
{
    // Chosen anew on each call, so a wipe uses the default as it stands then, not one remembered
    // from loading.
    const int value = _isConditionalDefaultEnabled ? _conditionalDefault : _default.Get();
    if (value >= 0)
        return value;
    engine::Debug::LogWarning("[PrefsInt] " + _id + ": default " + std::to_string(value) +
                              " below 0, 0 is used");
    return 0;
}

void PrefsInt::SetValue(int value, bool silent, bool immediately)
{
    Assign(value, silent, immediately);
}

void PrefsInt::AddValue(int amount, bool silent)
{
    LoadIfNeeded();
    // Widening first keeps the sum exact: 2147483647 + 1 reaches Clamp as 2147483648 and is cut
    // back, where int arithmetic would overflow.
    Assign(static_cast<std::int64_t>(_value) + amount, silent, false);
}

void PrefsInt::SubValue(int amount, bool silent)
{
    LoadIfNeeded();
    // Not written as AddValue(-amount), because negating an amount of -2147483648 does not fit an
    // int.
    Assign(static_cast<std::int64_t>(_value) - amount, silent, false);
}

void PrefsInt::Update(bool immediately)
{
    // A handler may drop the last reference to this asset; finish the notice first.
    const std::shared_ptr<PrefsInt> keepAlive = weak_from_this().lock();
    // Read once, so the signals of this notice carry one number even if a handler calls
    // SetValueInMemory, which does not count as a notice.
    const int value = Value();
    // A handler that changes the value (or wipes the store) runs a newer notice inside this one,
    // which announces the newer value and moves the shown value on; this one then stops, so it
    // neither reports a step back to its older value nor leaves the shown value behind.
    const std::uint64_t notice = ++_notices;
    OnUpdated.Invoke(value, immediately);
    if (notice != _notices)
        return;
    // With 10 shown, silent changes to 15 and then 7 end here as a single decrease to 7.
    if (value < _shownValue)
    {
        OnDecrease(value, immediately);
        if (notice != _notices)
            return;
        OnDecreased.Invoke(value, immediately);
    }
    else if (value > _shownValue)
    {
        OnIncrease(value, immediately);
        if (notice != _notices)
            return;
        OnIncreased.Invoke(value, immediately);
    }
    if (notice != _notices)
        return;
    // Moved only after the signals, so a handler that calls ShownValue() still gets the old number
    // to count from.
    _shownValue = value;
}

void PrefsInt::SessionStart()
{
    if (_loaded)
        return;
    // Must come before Default() below, which reads this flag. A cell value other than 1 switches
    // the conditional default off; without the override or a complete path the configured flag
    // stands.
    if (_conditionalABOverride && _conditionABPath.IsComplete())
        _isConditionalDefaultEnabled =
            DatabaseController::GetInt(_conditionABPath.File(), _conditionABPath.ID(),
                                       _conditionABPath.Property()) == 1;
    _clearedConnection = LocalStorage::OnCleared().Connect([this] { HandleCleared(); });
    int stored = LocalStorage::GetInt(_id, Default());
    if (stored < 0)
    {
        engine::Debug::LogWarning("[PrefsInt] " + _id + ": stored value " + std::to_string(stored) +
                                  " below 0, read as 0");
        stored = 0;
    }
    _value = stored;
    _shownValue = stored;
    // Set before OnSessionStart(), so an override may call Value() or SetValue() without starting
    // the load again.
    _loaded = true;
    _quitConnection = engine::Application::quitting().Connect([this] { SessionEnd(); });
    OnSessionStart();
}

void PrefsInt::SessionEnd()
{
    _clearedConnection.Disconnect();
    _quitConnection.Disconnect();
    OnSessionEnd();
}

std::string PrefsInt::ToString()
{
    return std::to_string(Value());
}

void PrefsInt::OnClear()
{
    const int value = Default();
    // Both numbers move before the signal, so a nested Update() finds no difference to report as
    // an increase or decrease.
    _value = value;
    _shownValue = value;
    OnUpdated.Invoke(value, true);
}

void PrefsInt::LoadIfNeeded()
{
    if (!_loaded)
        SessionStart();
}

void PrefsInt::Assign(std::int64_t wanted, bool silent, bool immediately)
{
    // Null when no shared_ptr owns the asset; shared_from_this() would throw in that case.
    const std::shared_ptr<PrefsInt> keepAlive = weak_from_this().lock();
    LoadIfNeeded();
    const int value = Clamp(wanted, "stored");
    // Compared after clamping: with 0 held, a wanted -3 logs its error, becomes 0 and ends here.
    if (value == _value)
        return;
    _value = value;
    LocalStorage::SetInt(_id, value);
    OnValueChanged(silent);
    if (!silent)
        Update(immediately);
}

int PrefsInt::Clamp(std::int64_t wanted, const char* outcome) const
{
    if (wanted < 0)
    {
        engine::Debug::LogError("[PrefsInt] " + _id + ": value " + std::to_string(wanted) + " below 0, " +
                                outcome + " as 0");
        return 0;
    }
    if (wanted > kMaxValue)
    {
        engine::Debug::LogWarning("[PrefsInt] " + _id + ": value " + std::to_string(wanted) + " above " +
                                  std::to_string(kMaxValue) + ", " + outcome + " as " +
                                  std::to_string(kMaxValue));
        return static_cast<int>(kMaxValue);
    }
    return static_cast<int>(wanted);
}

void PrefsInt::HandleCleared()
{
    const std::shared_ptr<PrefsInt> keepAlive = weak_from_this().lock();
    // Makes an Update() that is waiting on a handler stop at its next check, so it cannot
    // overwrite the shown value set by OnClear().
    ++_notices;
    OnClear();
}

void ReadAsset(const engine::JsonReader& reader, PrefsInt& asset)
{
    // The cast selects the base overload; without it this function would call itself without end.
    ReadAsset(reader, static_cast<AssetWithIcon&>(asset));
    std::string id = asset.ID();
    if (reader.Read("ID", id))
        asset.SetID(std::move(id));
    bool flag = asset.IsConditionalABOverrideEnabled();
    if (reader.Read("_conditionalABOverride", flag))
        asset.SetConditionalABOverride(flag);
    OverrideInfoInt defaultInfo = asset.defaultInfo();
    if (reader.Read("_default", defaultInfo))
        asset.SetDefault(std::move(defaultInfo));
    DatabasePath path = asset.conditionABPath();
    if (reader.Read("_conditionABPath", path))
        asset.SetConditionABPath(std::move(path));
    int conditionalDefault = asset.conditionalDefault();
    if (reader.Read("_conditionalDefault", conditionalDefault))
        asset.SetConditionalDefault(conditionalDefault);
    flag = asset.isConditionalDefaultEnabled();
    if (reader.Read("_isConditionalDefaultEnabled", flag))
        asset.SetConditionalDefaultEnabled(flag);
}

}
