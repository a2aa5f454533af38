#include "foundation/database/DatabaseConfig.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"

namespace snowsling
{

void ReadAsset(const engine::JsonReader& reader, DatabaseConfig& config)
{
    reader.Read("mainDataSetId", config.mainDataSetId);
    if (!reader.Has("allDataSets"))
        return;
    const nlohmann::json& list = reader.json()["allDataSets"];
    const engine::JsonReader at = reader.Member(list, "allDataSets");
    if (!list.is_array())
    {
        at.WrongType("a list");
        return;
    }
    // Element by element, so one broken data set (warned about) does not take the others with it.
    config.allDataSets.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        std::shared_ptr<DataSetConfig> dataSet;
        if (at.Element(list[i], i).ReadValue(dataSet))
            config.allDataSets.push_back(std::move(dataSet));
    }
}

}
