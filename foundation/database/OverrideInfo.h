#pragma once

#include <string>
#include <utility>

#include "foundation/database/DatabasePath.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// Marks the database-overridable tunables (the editor draws them alike); holds nothing.
class OverrideInfoDrawable
{
protected:
    OverrideInfoDrawable() = default;
    ~OverrideInfoDrawable() = default;
    OverrideInfoDrawable(const OverrideInfoDrawable&) = default;
    OverrideInfoDrawable& operator=(const OverrideInfoDrawable&) = default;
    OverrideInfoDrawable(OverrideInfoDrawable&&) = default;
    OverrideInfoDrawable& operator=(OverrideInfoDrawable&&) = default;
};

/// A tunable of a configuration asset or component: a value set with the asset that a cell of
/// the configuration database replaces while the override is enabled.
template <class T>
class OverrideInfo : public OverrideInfoDrawable
{
public:
    OverrideInfo() = default;
    OverrideInfo(bool enabled, T defaultValue, DatabasePath path)
        : _enabled(enabled), _defaultValue(std::move(defaultValue)), _databasePath(std::move(path))
    {
    }
    virtual ~OverrideInfo() = default;
    OverrideInfo(const OverrideInfo&) = default;
    OverrideInfo& operator=(const OverrideInfo&) = default;
    OverrideInfo(OverrideInfo&&) = default;
    OverrideInfo& operator=(OverrideInfo&&) = default;

    /// Switched on and naming a complete cell; an incomplete path counts as off.
    bool IsEnabled() const { return _enabled && _databasePath.IsComplete(); }
    const T& DefaultValue() const { return _defaultValue; }
    const DatabasePath& databasePath() const { return _databasePath; }
    const std::string& File() const { return _databasePath.File(); }
    const std::string& ID() const { return _databasePath.ID(); }
    const std::string& Property() const { return _databasePath.Property(); }

    /// The effective value, read from the database at every call (nothing is cached). While
    /// enabled a missing cell gives the type's default (0, 0.0, "", false), not DefaultValue:
    /// the database's word wins even when it says nothing.
    virtual T Get() const = 0;

    void SetEnabled(bool enabled) { _enabled = enabled; }
    void SetDefaultValue(T value) { _defaultValue = std::move(value); }
    void SetDatabasePath(DatabasePath path) { _databasePath = std::move(path); }

protected:
    bool _enabled = false;
    T _defaultValue{};
    DatabasePath _databasePath;
};

class OverrideInfoBool final : public OverrideInfo<bool>
{
public:
    using OverrideInfo<bool>::OverrideInfo;
    bool Get() const override;
};

class OverrideInfoFloat final : public OverrideInfo<float>
{
public:
    using OverrideInfo<float>::OverrideInfo;
    float Get() const override;
};

class OverrideInfoInt final : public OverrideInfo<int>
{
public:
    using OverrideInfo<int>::OverrideInfo;
    int Get() const override;
};

class OverrideInfoString final : public OverrideInfo<std::string>
{
public:
    using OverrideInfo<std::string>::OverrideInfo;
    std::string Get() const override;
};

/// Each reads {"_enabled": true, "_defaultValue": <value>, "_databasePath": {...}}; a missing
/// member keeps its value.
void ReadAsset(const engine::JsonReader& reader, OverrideInfoBool& info);
void ReadAsset(const engine::JsonReader& reader, OverrideInfoFloat& info);
void ReadAsset(const engine::JsonReader& reader, OverrideInfoInt& info);
void ReadAsset(const engine::JsonReader& reader, OverrideInfoString& info);

}
