/*
 * Resolves tunables to either their own default or a database cell, and loads them from JSON. The
 * four types differ only in which database getter they call; loading goes through one shared
 * template.
 */
#include "foundation/database/OverrideInfo.h"

#include "engine/assets/JsonReader.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling
{

namespace
{

// Each member is read into a local and stored through its setter only when Read reports success,
// so one absent member does not disturb the others.
template <class T>
void ReadOverrideInfo(const engine::JsonReader& reader, OverrideInfo<T>& info)
{
    bool enabled = false;
    if (reader.Read("_enabled", enabled))
        info.SetEnabled(enabled);
    T value = info.DefaultValue();
    if (reader.Read("_defaultValue", value))
        info.SetDefaultValue(std::move(value));
    DatabasePath path = info.databasePath();
    if (reader.Read("_databasePath", path))
        info.SetDatabasePath(std::move(path));
}

}

// An empty file name does not select the main data set here: it makes the path incomplete, so the
// default is returned.
bool OverrideInfoBool::Get() const
{
    return IsEnabled() ? DatabaseController::GetBool(File(), ID(), Property()) : _defaultValue;
}

float OverrideInfoFloat::Get() const
{
    return IsEnabled() ? DatabaseController::GetFloat(File(), ID(), Property()) : _defaultValue;
}

int OverrideInfoInt::Get() const
{
    return IsEnabled() ? DatabaseController::GetInt(File(), ID(), Property()) : _defaultValue;
}

// Returns a copy, so the caller's text does not depend on the database's storage.
std::string OverrideInfoString::Get() const
{
    return IsEnabled() ? DatabaseController::GetString(File(), ID(), Property()) : _defaultValue;
}

void ReadAsset(const engine::JsonReader& reader, OverrideInfoBool& info)
{
    ReadOverrideInfo(reader, info);
}

void ReadAsset(const engine::JsonReader& reader, OverrideInfoFloat& info)
{
    ReadOverrideInfo(reader, info);
}

void ReadAsset(const engine::JsonReader& reader, OverrideInfoInt& info)
{
    ReadOverrideInfo(reader, info);
}

void ReadAsset(const engine::JsonReader& reader, OverrideInfoString& info)
{
    ReadOverrideInfo(reader, info);
}

}
