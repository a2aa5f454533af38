/*
 * Fills a PoolConfig from JSON: the two amounts first, then poolType, decoded from a name or an
 * integer.
 */
#include "foundation/toolkit/PoolConfig.h"

#include <string>

#include "engine/assets/JsonReader.h"
#include "engine/core/Debug.h"

namespace snowsling
{

namespace
{

void RejectPoolType(const engine::JsonReader& at, const std::string& found)
{
    engine::Debug::LogError("[PoolConfig] " + at.asset() + ": unknown poolType " + found + "; using Stack");
}

}

void ReadAsset(const engine::JsonReader& reader, PoolConfig& config)
{
    reader.Read("basePooledAmount", config._basePooledAmount);
    reader.Read("maxPooledAmount", config._maxPooledAmount);
    // Without the member the config keeps the kind it already holds, and nothing is logged.
    if (!reader.Has("poolType"))
        return;

    const nlohmann::json& member = reader.json()["poolType"];
    // Set before decoding, so a rejected value ends as Stack whatever the config held before.
    config._poolType = PoolType::Stack;
    if (member.is_string())
    {
        const std::string& name = member.get_ref<const std::string&>();
        if (name == "LinkedList")
            config._poolType = PoolType::LinkedList;
        else if (name != "Stack")
            RejectPoolType(reader, "\"" + name + "\"");
    }
    else if (member.is_number_integer() && (member.get<long long>() == 0 || member.get<long long>() == 1))
    {
        // The test above lets only 0 and 1 through, so the cast yields a declared enumerator.
        config._poolType = static_cast<PoolType>(member.get<int>());
    }
    else
    {
        RejectPoolType(reader, member.dump());
    }
}

}
