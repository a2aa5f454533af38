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

/// A configuration database for tests of its readers: one CSV data set `dataSetId` (also the
/// main one) of `text`, parsed for the value columns `keys`. It initialises in the frame after
/// DatabaseController::OnRemoteConfigReady.
inline DatabaseController& AddTestDatabase(std::string dataSetId, std::string text,
                                           std::vector<std::string> keys)
{
    auto dataSet = std::make_shared<DataSetConfig>(
        dataSetId, std::make_shared<engine::TextAsset>(dataSetId, std::move(text)),
        EDataSetSeparatorType::Csv, std::move(keys));
    auto config = std::make_shared<DatabaseConfig>();
    config->mainDataSetId = std::move(dataSetId);
    config->allDataSets = {std::move(dataSet)};
    auto& controller = engine::GameObject::Create("Database").AddComponent<DatabaseController>();
    controller.SetConfig(std::move(config));
    return controller;
}

}
