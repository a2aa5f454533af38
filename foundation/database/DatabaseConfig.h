#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/database/DataSetConfig.h"

namespace snowsling
{

/// The configuration database's list of data sets.
struct DatabaseConfig
{
    /// The data set read when a lookup names none.
    std::string mainDataSetId;
    /// Initialised and parsed in this order; the first data set of an id wins.
    std::vector<std::shared_ptr<DataSetConfig>> allDataSets;
};

void ReadAsset(const engine::JsonReader& reader, DatabaseConfig& config);

}
