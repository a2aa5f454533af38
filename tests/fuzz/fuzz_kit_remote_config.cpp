// The kit's "remote_config.json" (the input) as the configuration database uses it at start-up:
// remote whole-table files (fileConfig_<feature>, pointing into the download folder, which holds
// two tables) and remote cells. Properties: start-up is never held (the database initialises in
// the frames after the kit's notice); every remote cell value that converts is what the getters
// serve for that cell, and nothing escapes.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Files.h"
#include "foundation/database/DataSetConfig.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/database/InvariantParse.h"
#include "kit/YRBAnalytics.h"
#include "kit/YRBCore.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using snowsling::DatabaseController;
using snowsling::DataSetConfig;
using snowsling::EDataSetSeparatorType;
using snowsling::InvariantParse;
using snowsling::fuzz::SameFloat;

std::shared_ptr<DataSetConfig> MakeDataSet(std::string id, std::string text, EDataSetSeparatorType separator,
                                           std::string remoteFileName)
{
    auto dataSet = std::make_shared<DataSetConfig>(
        id, std::make_shared<engine::TextAsset>(id, std::move(text)), separator,
        std::vector<std::string>{"value", "speed", "name", "flag"});
    dataSet->remoteFileName = std::move(remoteFileName);
    dataSet->remoteFeatureName = "tuning";
    return dataSet;
}

void StartDatabase()
{
    auto config = std::make_shared<snowsling::DatabaseConfig>();
    config->mainDataSetId = "Settings";
    config->allDataSets = {
        MakeDataSet("Settings", "id,value,speed,name,flag\ncoins,5,2.5,Gold,true\nlives,3,1.0,Heart,false\n",
                    EDataSetSeparatorType::Csv, "settings"),
        MakeDataSet("Shop", "id\tvalue\tspeed\tname\tflag\nsled\t100\t0.5\tSled\ttrue\n",
                    EDataSetSeparatorType::Tsv, "shop")};
    DatabaseController::YRBSubscribe();
    kit::YRBCore::Setup();
    engine::GameObject::Create("Database").AddComponent<DatabaseController>().SetConfig(std::move(config));
}

/// Every cell with a remote value that converts serves that value.
void CheckRemoteCells(const std::string& dataSet)
{
    for (const std::string& row : DatabaseController::GetAllKeys(dataSet))
    {
        const auto remote = [&](std::string_view property) {
            return kit::YRBAnalytics::GetStringValue(dataSet + "_" + row + "_" + std::string(property));
        };
        if (int number = 0; InvariantParse::TryParse(remote("value"), number))
            FUZZ_CHECK(DatabaseController::GetInt(dataSet, row, "value") == number);
        // A non-finite remote float is refused (the cell keeps its table's value), so only a
        // finite one must be served as it is.
        if (float number = 0.0f; InvariantParse::TryParse(remote("speed"), number) && std::isfinite(number))
            FUZZ_CHECK(SameFloat(DatabaseController::GetFloat(dataSet, row, "speed"), number));
        if (const std::string text = remote("name"); !text.empty())
            FUZZ_CHECK(DatabaseController::GetString(dataSet, row, "name") == text);
        if (bool flag = false; InvariantParse::TryParse(remote("flag"), flag))
            FUZZ_CHECK(DatabaseController::GetBool(dataSet, row, "flag") == flag);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using snowsling::fuzz::FuzzSession;
    FuzzSession::BeginInput();
    const std::filesystem::path folder = FuzzSession::dataFolder();
    FUZZ_CHECK(engine::Files::WriteBytes(folder / "remote_config.json", std::span(data, size)));
    const std::filesystem::path downloads = kit::YRBCore::DownloadFolder();
    FUZZ_CHECK(engine::Files::CreateFolders(downloads));
    FUZZ_CHECK(engine::Files::WriteText(downloads / "settings.csv",
                                        "id,value,speed,name,flag\nremote,9,9.5,R,true\n"));
    FUZZ_CHECK(engine::Files::WriteText(downloads / "shop.tsv", "id\tvalue\nsled\t7\n"));

    StartDatabase();
    FuzzSession::Frames(3);
    FUZZ_CHECK(DatabaseController::IsInitialized());
    CheckRemoteCells("Settings");
    CheckRemoteCells("Shop");
    return 0;
}
