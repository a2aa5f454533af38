#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/database/DatabasePath.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// Marks the selectable tunables (the editor draws them alike); holds nothing.
struct SelectableInfoDrawable
{
};

/// One entry of a selectable tunable's value picker: a key shown in the editor and its value.
template <class T>
class SelectableInfoData
{
public:
    SelectableInfoData() = default;
    SelectableInfoData(std::string valueKey, T value)
        : _valueKey(std::move(valueKey)), _value(std::move(value))
    {
    }

    const std::string& ValueKey() const { return _valueKey; }
    const T& Value() const { return _value; }

    void SetValueKey(std::string key) { _valueKey = std::move(key); }
    void SetValue(T value) { _value = std::move(value); }

private:
    std::string _valueKey;
    T _value{};
};

/// A tunable whose value is picked in the editor from a mapping tied to a database cell. The
/// mapping and the cache serve only the editor's picker: at run time Get() is the set value.
template <class T>
class SelectableInfo : public SelectableInfoDrawable
{
public:
    using Data = SelectableInfoData<T>;

    SelectableInfo() = default;
    SelectableInfo(DatabasePath path, T defaultValue, std::vector<Data> mapping = {})
        : _databasePath(std::move(path)), _defaultValue(std::move(defaultValue)), _mapping(std::move(mapping))
    {
    }

    const T& Get() const { return _defaultValue; }
    /// True when the path names a complete cell.
    bool IsValid() const { return _databasePath.IsComplete(); }

    const DatabasePath& databasePath() const { return _databasePath; }
    const std::vector<Data>& mapping() const { return _mapping; }
    bool isCached() const { return _isCached; }
    const T& cachedValue() const { return _cachedValue; }

    void SetDatabasePath(DatabasePath path) { _databasePath = std::move(path); }
    void SetDefaultValue(T value) { _defaultValue = std::move(value); }
    void SetMapping(std::vector<Data> mapping) { _mapping = std::move(mapping); }
    void SetCached(bool isCached, T cachedValue)
    {
        _isCached = isCached;
        _cachedValue = std::move(cachedValue);
    }

private:
    DatabasePath _databasePath;
    T _defaultValue{};
    std::vector<Data> _mapping;
    bool _isCached = false;
    T _cachedValue{};
};

class SelectableInfoInt final : public SelectableInfo<int>
{
public:
    using SelectableInfo<int>::SelectableInfo;
};

class SelectableInfoFloat final : public SelectableInfo<float>
{
public:
    using SelectableInfo<float>::SelectableInfo;
};

/// Reads {"_valueKey": "...", "_value": <value>} (defined for int and float).
template <class T>
void ReadAsset(const engine::JsonReader& reader, SelectableInfoData<T>& data);

/// Each reads {"_databasePath": {...}, "_defaultValue": <value>, "_mapping": [<entries>],
/// "_isCached": false, "_cachedValue": <value>}; a missing member keeps its value.
void ReadAsset(const engine::JsonReader& reader, SelectableInfoInt& info);
void ReadAsset(const engine::JsonReader& reader, SelectableInfoFloat& info);

}
