#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// A component that takes its settings from one item of the configuration database.
class IDatabaseEntry
{
public:
    virtual ~IDatabaseEntry() = default;
    /// Called by the DatabaseEntryProvider on the same object when it wakes; `dataSetId` may be
    /// empty (the main data set).
    virtual void LoadDatabaseProperties(std::string_view dataSetId, std::string_view entryId) = 0;

protected:
    IDatabaseEntry() = default;
    IDatabaseEntry(const IDatabaseEntry&) = default;
    IDatabaseEntry& operator=(const IDatabaseEntry&) = default;
};

/// When it wakes, hands its data set and item id to every IDatabaseEntry component of its own
/// object, in component order; logs an error when there is none. Set the ids before it wakes
/// (inside a creation batch, or on an inactive object).
class DatabaseEntryProvider : public engine::Behaviour
{
public:
    const std::string& entryId() const { return _entryId; }
    void SetEntryId(std::string id) { _entryId = std::move(id); }
    const std::string& customDataSetId() const { return _customDataSetId; }
    void SetCustomDataSetId(std::string id) { _customDataSetId = std::move(id); }

    void Awake() override;

private:
    std::string _entryId;
    std::string _customDataSetId;
};

}
