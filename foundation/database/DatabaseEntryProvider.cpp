/*
 * Links the ids set on an object to its sibling components at wake-up. Each component does its own
 * database reads; with no such component, nothing is loaded and only an error is logged.
 */
#include "foundation/database/DatabaseEntryProvider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace snowsling
{

void DatabaseEntryProvider::Awake()
{
    const auto entries = gameObject().GetComponents<IDatabaseEntry>();
    if (entries.empty())
    {
        engine::Debug::LogError(
            "[Database] Could not provide properties for entry: " + _entryId +
            ". Make sure that associated components derive from IDatabaseEntry interface.");
        return;
    }
    for (IDatabaseEntry* entry : entries)
        entry->LoadDatabaseProperties(_customDataSetId, _entryId);
}

}
