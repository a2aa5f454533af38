#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace snowsling
{

/// A daily task's definition as the quest events report it.
struct QuestDefinitionData
{
    /// The task's identifier; it also selects the task type ("collect_coins").
    std::string ID;
    std::string Description;
    /// The task's goal.
    std::int32_t SatisfyValue = 0;

    QuestDefinitionData() = default;
    QuestDefinitionData(std::string id, std::string description, std::int32_t satisfyValue)
        : ID(std::move(id)), Description(std::move(description)), SatisfyValue(satisfyValue)
    {
    }
};

}
