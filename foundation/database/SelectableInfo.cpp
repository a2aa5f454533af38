/*
 * Fills selectable tunables and their picker entries from JSON. The int and float overloads
 * forward to one template, which reads each member into a copy of its current value and passes it
 * to the setter only when the reader reports success, so an absent member stays as it was.
 */
#include "foundation/database/SelectableInfo.h"

#include "engine/assets/JsonReader.h"

namespace snowsling
{

namespace
{

template <class T>
void ReadSelectableInfo(const engine::JsonReader& reader, SelectableInfo<T>& info)
{
    DatabasePath path = info.databasePath();
    if (reader.Read("_databasePath", path))
        info.SetDatabasePath(std::move(path));
    T value = info.Get();
    if (reader.Read("_defaultValue", value))
        info.SetDefaultValue(value);
    std::vector<typename SelectableInfo<T>::Data> mapping;
    if (reader.Read("_mapping", mapping))
        info.SetMapping(std::move(mapping));
    // The two cache members share one setter, so if either is present both are written, the absent
    // one with its current value.
    bool isCached = info.isCached();
    T cachedValue = info.cachedValue();
    // Read before the condition below: inside the ||, a successful read of _cachedValue would
    // short-circuit and skip _isCached.
    const bool readCached = reader.Read("_isCached", isCached);
    if (reader.Read("_cachedValue", cachedValue) || readCached)
        info.SetCached(isCached, cachedValue);
}

}

template <class T>
void ReadAsset(const engine::JsonReader& reader, SelectableInfoData<T>& data)
{
    std::string key = data.ValueKey();
    if (reader.Read("_valueKey", key))
        data.SetValueKey(std::move(key));
    T value = data.Value();
    if (reader.Read("_value", value))
        data.SetValue(value);
}

// The template body is in this source file, so both element types must be instantiated here for
// other files to link.
template void ReadAsset<int>(const engine::JsonReader&, SelectableInfoData<int>&);
template void ReadAsset<float>(const engine::JsonReader&, SelectableInfoData<float>&);

void ReadAsset(const engine::JsonReader& reader, SelectableInfoInt& info)
{
    ReadSelectableInfo(reader, info);
}

void ReadAsset(const engine::JsonReader& reader, SelectableInfoFloat& info)
{
    ReadSelectableInfo(reader, info);
}

}
