#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "foundation/database/DataSetConfig.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling::tests
{

/// One CSV data set of a test database: its id, its text and the value columns to parse.
struct TestDataSet
{
    std::string id;
    std::string text;
    std::vector<std::string> keys;
};

/// A configuration database for tests of its readers, of the given data sets (the first is the
/// main one). It initialises in the frame after DatabaseController::OnRemoteConfigReady.
inline DatabaseController& AddTestDatabase(std::vector<TestDataSet> dataSets)
{
    auto config = std::make_shared<DatabaseConfig>();
    if (!dataSets.empty())
        config->mainDataSetId = dataSets.front().id;
    for (TestDataSet& dataSet : dataSets)
        config->allDataSets.push_back(std::make_shared<DataSetConfig>(
            dataSet.id, std::make_shared<engine::TextAsset>(dataSet.id, std::move(dataSet.text)),
            EDataSetSeparatorType::Csv, std::move(dataSet.keys)));
    auto& controller = engine::GameObject::Create("Database").AddComponent<DatabaseController>();
    controller.SetConfig(std::move(config));
    return controller;
}

/// A configuration database of one CSV data set `dataSetId` (also the main one) of `text`,
/// parsed for the value columns `keys`.
inline DatabaseController& AddTestDatabase(std::string dataSetId, std::string text,
                                           std::vector<std::string> keys)
{
    std::vector<TestDataSet> dataSets;
    dataSets.push_back({std::move(dataSetId), std::move(text), std::move(keys)});
    return AddTestDatabase(std::move(dataSets));
}

}
