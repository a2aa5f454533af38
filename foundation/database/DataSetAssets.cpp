/*
 * Reads data-set tables from disk as text assets named after the file's stem. Load normalises the
 * path, joins it to the root and reads the file afresh, so a root given to SetRoot applies from
 * the next Load on. That root is process-wide and holds until it is replaced or reset.
 */
#include "foundation/database/DataSetAssets.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/storage/Files.h"

namespace snowsling
{

namespace
{

struct DataSetAssetsState
{
    std::optional<std::filesystem::path> root;
};

engine::ProcessState<DataSetAssetsState> g_dataSetAssets;

}

std::shared_ptr<const engine::TextAsset> DataSetAssets::Load(std::string_view path)
{
    const std::optional<std::string> key = engine::Resources::NormalizePath(path);
    if (!key)
        return nullptr;
    const std::filesystem::path file = root() / *key;
    const engine::FileResult<std::string> text = engine::Files::ReadText(file);
    if (!text)
    {
        engine::Debug::LogError("[Database] no data-set file \"" + *key + "\" (" +
                                (text.notFound ? "missing file " + file.string() : text.error) + ")");
        return nullptr;
    }
    return std::make_shared<const engine::TextAsset>(std::filesystem::path(*key).stem().string(), text.value);
}

void DataSetAssets::SetRoot(std::filesystem::path root)
{
    g_dataSetAssets->root = std::move(root);
}

std::filesystem::path DataSetAssets::root()
{
    const DataSetAssetsState& state = *g_dataSetAssets;
    if (state.root)
        return *state.root;
    // An empty variable counts as unset; taken as a root, it would make the tables resolve against
    // the working directory.
    if (const char* env = std::getenv("SNOWSLING_DATASETS_DIR"); env != nullptr && *env != '\0')
        return std::filesystem::path(env);
    return std::filesystem::path(SNOWSLING_DEFAULT_DATASETS_DIR);
}

void DataSetAssets::ResetForTests()
{
    g_dataSetAssets.ResetNow();
}

}
