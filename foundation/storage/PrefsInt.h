#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "foundation/database/DatabasePath.h"
#include "foundation/database/OverrideInfo.h"
#include "foundation/storage/AssetWithIcon.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// A configuration asset that is at the same time one durable integer, stored in LocalStorage
/// under ID(). Currencies, upgrade tracks and booster counts derive from it; each is one shared
/// instance per resource path (engine::Resources::Load<PrefsInt>(path)).
///
/// The value loads lazily: the first read or change evaluates the conditional default's switch,
/// subscribes to LocalStorage::OnCleared and to the application's quit notice, reads the stored
/// value (Default() when none is stored) and runs OnSessionStart(). From then on the value lives
/// in memory and every change is written through at once.
///
/// A second, shown value trails the real one for animated counters: a silent change stores the
/// new value but announces nothing, and the next Update() reports the net change once, as one
/// increase or decrease relative to what listeners last saw.
///
/// The value is never negative. Arithmetic runs in 64 bits: a result above 2147483647 is held
/// and stored as 2147483647 (warning), one below 0 as 0 (error naming the ID); a negative value
/// found in storage or a negative default reads as 0 (warning).
///
/// Game thread only. Handlers run synchronously, in subscription order, inside SetValue, Update
/// and the storage wipe. Handlers may drop the last reference to the asset during a notice, and
/// may change the value: the nested notice announces the newer value; the interrupted one
/// finishes only the signal it was raising (its later handlers still get the older value),
/// raises no other and leaves the shown value at the newer value.
class PrefsInt : public AssetWithIcon, public std::enable_shared_from_this<PrefsInt>
{
public:
    PrefsInt() = default;
    /// An asset built in code: stored under `id`, with the plain configured default.
    PrefsInt(std::string id, int defaultValue);
    ~PrefsInt() override = default;
    PrefsInt(const PrefsInt&) = delete;
    PrefsInt& operator=(const PrefsInt&) = delete;

    /// Every notified change and the storage wipe: (value, immediately). `immediately` tells a
    /// counter to jump to the value instead of animating.
    engine::Signal<int, bool> OnUpdated;
    /// A notified change above the shown value.
    engine::Signal<int, bool> OnIncreased;
    /// A notified change below the shown value.
    engine::Signal<int, bool> OnDecreased;

    const std::string& ID() const { return _id; }

    /// The current value, loading it first.
    int Value();
    operator int() { return Value(); }
    /// Replaces the value in memory only: nothing is stored and nobody is told (loads first, so
    /// the asset still follows the wipe). A negative value is held as 0, with an error.
    void SetValueInMemory(int value);
    /// The value last announced to listeners (the value itself right after loading).
    int ShownValue();
    /// The conditional default while it is enabled, else the configured default (which a
    /// database cell may override). A negative default reads as 0, with a warning.
    int Default() const;

    /// The one way to change and store the value. Loads first; a value equal to the current one
    /// does nothing (nothing stored, nobody told). Otherwise holds and stores it (negative: 0),
    /// runs OnValueChanged(silent) and, unless silent, Update(immediately).
    void SetValue(int value, bool silent = false, bool immediately = false);
    /// SetValue(value + amount, silent, false), computed without overflow (see above).
    void AddValue(int amount, bool silent = false);
    /// SetValue(value - amount, silent, false). Callers check the balance before spending;
    /// spending beyond it leaves 0 and logs an error.
    void SubValue(int amount, bool silent = false);
    /// Announces the current value: OnUpdated, then OnDecrease + OnDecreased or OnIncrease +
    /// OnIncreased when it differs from the shown value; then the shown value becomes the value.
    void Update(bool immediately = false);
    void EditorSetValue(int value) { SetValue(value, false, false); }

    bool IsConditionalABOverrideEnabled() const { return _conditionalABOverride; }

    /// Loads the value (see the class comment); does nothing once loaded.
    void SessionStart();
    /// Detaches from the storage wipe and the quit notice, then runs OnSessionEnd(). The value
    /// stays loaded in memory. Runs by itself at the quit notice.
    void SessionEnd();
    bool IsLoaded() const { return _loaded; }

    /// The value as decimal text, loading it first.
    virtual std::string ToString();

    // The asset's fields, set by the reader or by code that builds an asset; set them before
    // first use: the switch is read once, at load.
    void SetID(std::string id) { _id = std::move(id); }
    void SetConditionalABOverride(bool enabled) { _conditionalABOverride = enabled; }
    const OverrideInfoInt& defaultInfo() const { return _default; }
    void SetDefault(OverrideInfoInt value) { _default = std::move(value); }
    const DatabasePath& conditionABPath() const { return _conditionABPath; }
    void SetConditionABPath(DatabasePath path) { _conditionABPath = std::move(path); }
    int conditionalDefault() const { return _conditionalDefault; }
    void SetConditionalDefault(int value) { _conditionalDefault = value; }
    bool isConditionalDefaultEnabled() const { return _isConditionalDefaultEnabled; }
    void SetConditionalDefaultEnabled(bool enabled) { _isConditionalDefaultEnabled = enabled; }

protected:
    /// Hooks for derived assets; the base versions are empty except OnClear.
    /// After loading, inside the first read or change.
    virtual void OnSessionStart() {}
    /// At SessionEnd, after detaching.
    virtual void OnSessionEnd() {}
    /// After the storage wipe: value and shown value become Default() and OnUpdated(default,
    /// true) is raised; nothing is written (the key is gone). Overrides call the base.
    virtual void OnClear();
    /// Before OnDecreased / OnIncreased, with the same arguments.
    virtual void OnDecrease(int /*value*/, bool /*immediately*/) {}
    virtual void OnIncrease(int /*value*/, bool /*immediately*/) {}
    /// After every stored change, before any notice.
    virtual void OnValueChanged(bool /*silent*/) {}

private:
    void LoadIfNeeded();
    /// Clamps `wanted` to 0..2147483647 (logging), then SetValue's steps.
    void Assign(std::int64_t wanted, bool silent, bool immediately);
    int Clamp(std::int64_t wanted, const char* outcome) const;
    void HandleCleared();

    std::string _id;
    bool _conditionalABOverride = false;
    OverrideInfoInt _default;
    DatabasePath _conditionABPath;
    int _conditionalDefault = 0;
    bool _isConditionalDefaultEnabled = false;

    bool _loaded = false;
    int _value = 0;
    // Meaningful once loaded; loading sets it to the value.
    int _shownValue = 0;
    // Counts the notices begun (Update, the wipe), so an outer notice sees that a handler began
    // a newer one.
    std::uint64_t _notices = 0;
    engine::Connection _clearedConnection;
    engine::Connection _quitConnection;
};

/// Reads the fields named as they are ("ID", "_conditionalABOverride", "_default" in the
/// OverrideInfoInt form, "_conditionABPath" in the DatabasePath form, "_conditionalDefault",
/// "_isConditionalDefaultEnabled") and the icon fields; a missing field keeps its value.
/// Derived assets are read by it as they are; one with fields of its own defines its own
/// ReadAsset, which calls this one first.
void ReadAsset(const engine::JsonReader& reader, PrefsInt& asset);

}
