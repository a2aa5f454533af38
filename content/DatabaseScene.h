#pragma once

#include <string_view>

namespace snowsling
{

/// The small scene that holds the configuration database; the start-up loads it additively.
inline constexpr std::string_view kDatabaseSceneName = "QNDatabase";
/// Resource path of the database's list of data sets.
inline constexpr std::string_view kDatabaseConfigPath = "Database/DatabaseConfig";

/// Registers the database scene (loadable by name only): one object holding the
/// DatabaseController with the shipped configuration. When the configuration cannot be read the
/// controller still starts, with no data sets, so start-up is never held back by it.
void RegisterDatabaseScene();

}
