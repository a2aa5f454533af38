#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "foundation/database/StringMap.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// The cell separator of a data set's table.
enum class EDataSetSeparatorType
{
    Csv = 0,
    Tsv = 1,
    Semicolon = 2,
};

/// One data set of the configuration database: a text table with a header row of property
/// names and one row per item, the item id in the first column. Cut into rows and cells by
/// InitializeDataSet, with no quoting and no trimming.
class DataSetConfig
{
public:
    /// Row id -> (property name -> cell text).
    using Table = StringMap<StringMap<std::string>>;

    /// The data set's name, used in every lookup.
    std::string id;
    /// Name under which a replacement file for this table may be published remotely; may be empty.
    std::string remoteFileName;
    /// Feature name under which the remote list of replacement files is published; may be empty.
    std::string remoteFeatureName;
    /// Row ids in file order; built by InitializeDataSet.
    std::vector<std::string> Entries;
    /// Built by InitializeDataSet.
    Table Data;

    DataSetConfig() = default;
    DataSetConfig(std::string id, std::shared_ptr<const engine::TextAsset> dataAsset,
                  EDataSetSeparatorType separator, std::vector<std::string> keys);

    /// Rebuilds Entries and Data from the current text: the replacement lines when there are
    /// any, else the shipped text asset.
    void InitializeDataSet();
    /// Sets the replacement lines, read as they are (a carriage return stays in the last cell).
    /// `source` names where they came from (a remote file's path) in the table's error lines.
    void OverrideData(std::vector<std::string> lines, std::string source = {});
    char GetCurrentSplitSymbol() const;
    /// Where the replacement lines in use came from (a remote file's path); empty while the
    /// shipped text, or replacement lines given without a source, are read.
    std::string_view ReplacementSource() const
    {
        return _customData.empty() ? std::string_view{} : std::string_view(_customDataSource);
    }
    /// At most this many errors are logged per reading of one table; the rest are counted in one
    /// closing line, so a broken remote table of a million columns cannot flood the log.
    static constexpr std::size_t kMaxErrorsPerTable = 5;

    /// The expected property names, in parse order.
    const std::vector<std::string>& Keys() const { return _serializedKeys; }

    const std::shared_ptr<const engine::TextAsset>& dataAsset() const { return _dataAsset; }
    void SetDataAsset(std::shared_ptr<const engine::TextAsset> asset) { _dataAsset = std::move(asset); }
    EDataSetSeparatorType separatorType() const { return _separatorType; }
    void SetSeparatorType(EDataSetSeparatorType type) { _separatorType = type; }
    void SetKeys(std::vector<std::string> keys) { _serializedKeys = std::move(keys); }
    const std::vector<std::string>& customData() const { return _customData; }

    /// Reads the asset's JSON (see foundation/database/README.md, "Configuration database").
    friend void ReadAsset(const engine::JsonReader& reader, DataSetConfig& config);

private:
    std::shared_ptr<const engine::TextAsset> _dataAsset;
    EDataSetSeparatorType _separatorType = EDataSetSeparatorType::Csv;
    std::vector<std::string> _serializedKeys;
    std::vector<std::string> _customData;
    std::string _customDataSource;
};

}
