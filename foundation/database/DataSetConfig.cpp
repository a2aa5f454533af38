/*
 * Cuts a data set's text into rows and cells and keeps them as strings by row id and property
 * name. ReadAsset or the setters fill in the settings, the shipped asset and any replacement
 * lines; InitializeDataSet then picks one text, matches its header to the expected keys and
 * rebuilds Entries and Data. A new text, separator or key list does not show in those two until
 * InitializeDataSet runs again. While it runs, lines and cells are views into the stored text,
 * which must stay unchanged meanwhile.
 */
#include "foundation/database/DataSetConfig.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Debug.h"
#include "engine/core/LimitedLog.h"
#include "engine/core/text/Format.h"
#include "foundation/database/DataSetAssets.h"

namespace snowsling
{

namespace
{

/// Cuts at every separator; empty cells count, so the result always holds at least one cell.
void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& cells)
{
    cells.clear();
    std::size_t start = 0;
    while (true)
    {
        // For "a,,b" this yields "a", "" and "b". After a trailing separator `start` equals the
        // line's length, which find and substr both accept, so the last cell is empty.
        const std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos)
        {
            cells.push_back(line.substr(start));
            return;
        }
        cells.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

/// The shipped text cut at every line feed, one carriage return dropped from each line's end.
std::vector<std::string_view> SplitAssetLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true)
    {
        // A text that ends in a line feed yields one last empty line, which InitializeDataSet
        // passes over because its first cell is empty. The views point into `text`, so its owner
        // must outlive the result.
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

}

DataSetConfig::DataSetConfig(std::string id, std::shared_ptr<const engine::TextAsset> dataAsset,
                             EDataSetSeparatorType separator, std::vector<std::string> keys)
    : id(std::move(id)), _dataAsset(std::move(dataAsset)), _separatorType(separator),
      _serializedKeys(std::move(keys))
{
}

char DataSetConfig::GetCurrentSplitSymbol() const
{
    switch (_separatorType)
    {
    case EDataSetSeparatorType::Tsv:
        return '\t';
    case EDataSetSeparatorType::Semicolon:
        return ';';
    case EDataSetSeparatorType::Csv:
    default:
        return ',';
    }
}

// Only stores the lines; InitializeDataSet must run before they show in Entries and Data. An empty
// `lines` takes the data set back to its shipped asset, which is how DatabaseController undoes a
// replacement.
void DataSetConfig::OverrideData(std::vector<std::string> lines, std::string source)
{
    _customData = std::move(lines);
    _customDataSource = std::move(source);
}

void DataSetConfig::InitializeDataSet()
{
    Entries.clear();
    Data.clear();
    const std::string where = "[Database] Data set " + engine::Quoted(id);

    // A repeated key would be parsed and overridden twice under one name; keep its first place.
    for (std::size_t i = 1; i < _serializedKeys.size();)
    {
        // The search covers only the keys before `i`, so a hit means an earlier copy exists. After
        // an erase `i` stays, since the next key has moved into its place. The shortened list is
        // also what Keys() gives afterwards.
        if (std::find(_serializedKeys.begin(), _serializedKeys.begin() + static_cast<std::ptrdiff_t>(i),
                      _serializedKeys[i]) != _serializedKeys.begin() + static_cast<std::ptrdiff_t>(i))
        {
            engine::Debug::LogError(where + ": the expected key " + engine::Quoted(_serializedKeys[i]) +
                                    " is listed twice; it is parsed once");
            _serializedKeys.erase(_serializedKeys.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }

    std::vector<std::string_view> lines;
    std::string source;
    if (!_customData.empty())
    {
        lines.assign(_customData.begin(), _customData.end());
        source = !_customDataSource.empty() ? _customDataSource
                                            : "the replacement lines of data set " + engine::Quoted(id);
    }
    else if (_dataAsset != nullptr)
    {
        lines = SplitAssetLines(_dataAsset->text());
        source = "the table " + engine::Quoted(_dataAsset->name());
    }
    else
    {
        engine::Debug::LogError(where +
                                " has no table (no data asset and no replacement lines); it has no rows");
        return;
    }
    if (lines.empty())
        return;
    engine::LimitedLog errors(engine::LogType::Error, std::move(source), kMaxErrorsPerTable);

    const char separator = GetCurrentSplitSymbol();
    std::vector<std::string_view> cells;
    SplitCells(lines[0], separator, cells);
    // Holds, for each key, the header column it is read from. With the keys "name" and "price" and
    // the header "id,price,name" it becomes {2, 1}, and cellsNeeded becomes 3.
    std::vector<std::size_t> columns(_serializedKeys.size(), 0); // 0: no column (cell 0 is never matched)
    std::size_t cellsNeeded = 1;
    for (std::size_t c = 1; c < cells.size(); ++c)
    {
        for (std::size_t k = 0; k < _serializedKeys.size(); ++k)
        {
            if (_serializedKeys[k] != cells[c])
                continue;
            if (columns[k] != 0)
            {
                errors.Write([&] {
                    return where + ": the header names " + engine::Quoted(cells[c]) + " again in column " +
                           std::to_string(c + 1) + "; column " + std::to_string(columns[k] + 1) + " is kept";
                });
                continue;
            }
            columns[k] = c;
            cellsNeeded = std::max(cellsNeeded, c + 1);
        }
    }

    for (std::size_t l = 1; l < lines.size(); ++l)
    {
        SplitCells(lines[l], separator, cells);
        if (cells[0].empty())
            continue;
        const auto lineName = [&] {
            return "line " + std::to_string(l + 1) + " (row " + engine::Quoted(cells[0]) + ")";
        };
        // Only accepted rows enter Data, so a first row refused as too short leaves its id free
        // for a later, complete one.
        if (Data.find(cells[0]) != Data.end())
        {
            errors.Write([&] { return where + ": " + lineName() + " repeats a row id; the row is skipped"; });
            continue;
        }
        // With cellsNeeded at 3, the row "sword,10" has two cells and is dropped whole, which
        // keeps the column reads below in range. Cells beyond the needed ones are ignored.
        if (cells.size() < cellsNeeded)
        {
            errors.Write([&] {
                return where + ": " + lineName() + " has " + std::to_string(cells.size()) + " cells where " +
                       std::to_string(cellsNeeded) + " are needed; the row is skipped";
            });
            continue;
        }
        // Data and Entries grow together, so each id in Entries has its row in Data.
        // DatabaseController takes empty Entries as the sign that no row survived.
        auto& row = Data.emplace(std::string(cells[0]), StringMap<std::string>{}).first->second;
        Entries.emplace_back(cells[0]);
        for (std::size_t k = 0; k < _serializedKeys.size(); ++k)
        {
            // A key without a column is left out of the row, and the typed views later give it
            // their default. The error is raised again for each accepted row, so the limit on
            // `errors` matters here.
            if (columns[k] != 0)
                row.emplace(_serializedKeys[k], std::string(cells[columns[k]]));
            else
                errors.Write([&] {
                    return "Database Error: Expected serialized key (" + _serializedKeys[k] +
                           ") not present in the Data Asset. Please update the expected keys accordingly to "
                           "your data.";
                });
        }
    }
}

void ReadAsset(const engine::JsonReader& reader, DataSetConfig& config)
{
    reader.Read("id", config.id);
    reader.Read("remoteFileName", config.remoteFileName);
    reader.Read("remoteFeatureName", config.remoteFeatureName);
    reader.Read("_serializedKeys", config._serializedKeys);
    reader.Read("_customData", config._customData);

    // Takes the enumerator's name or its number. An unknown name is warned about and leaves the
    // separator as it was.
    if (reader.Has("_separatorType"))
    {
        const nlohmann::json& member = reader.json()["_separatorType"];
        const engine::JsonReader at = reader.Member(member, "_separatorType");
        if (member.is_string())
        {
            const std::string& name = member.get_ref<const std::string&>();
            if (name == "Csv")
                config._separatorType = EDataSetSeparatorType::Csv;
            else if (name == "Tsv")
                config._separatorType = EDataSetSeparatorType::Tsv;
            else if (name == "Semicolon")
                config._separatorType = EDataSetSeparatorType::Semicolon;
            else
                at.Warn("expected Csv, Tsv or Semicolon, found \"" + name + "\"");
        }
        else
        {
            // Any number is taken; one that names no separator cuts at ',' (GetCurrentSplitSymbol).
            int number = 0;
            if (at.ReadValue(number))
                config._separatorType = static_cast<EDataSetSeparatorType>(number);
        }
    }

    std::string dataAsset;
    // A failed Load gives nullptr, which is stored as it is; without replacement lines,
    // InitializeDataSet then reports that the data set has no table.
    if (reader.Read("_dataAsset", dataAsset))
        config._dataAsset = DataSetAssets::Load(dataAsset);
}

}
