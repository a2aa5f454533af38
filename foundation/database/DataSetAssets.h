#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/assets/TextAsset.h"

namespace snowsling
{

/// The shipped data-set tables (CSV/TSV text files) of the configuration database.
///
/// Paths are relative to the data-set folder and use '/' ("Economy/Prices.csv"); they are
/// checked as resource paths are (no absolute path, no ".."). The root is the one given to
/// SetRoot, else $SNOWSLING_DATASETS_DIR, else the repository's assets/datasets. Each call reads
/// the file again (tables are read once, at start-up). ResetAllStatics forgets the root.
struct DataSetAssets
{
    /// The file's whole text, or nullptr with one error naming it when the path is rejected or
    /// the file is missing or unreadable.
    static std::shared_ptr<const engine::TextAsset> Load(std::string_view path);

    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path root();

    static void ResetForTests();
};

}
