#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace snowsling
{

/// A daily task's reward as the quest events report it (a value, copied with the event).
struct RewardData
{
    /// The currency asset's name for a currency reward, the chest configuration's for a chest.
    std::string ID;
    /// The configured amount for a currency reward, 1 for a chest.
    float Value = 0.0f;

    RewardData() = default;
    RewardData(std::string id, float value) : ID(std::move(id)), Value(value) {}

    /// From a reward definition's name and integer amount (converted to float).
    static RewardData FromDefinition(std::string name, std::int32_t amount)
    {
        return RewardData(std::move(name), static_cast<float>(amount));
    }
};

}
