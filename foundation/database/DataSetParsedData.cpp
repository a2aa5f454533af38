/*
 * Converts the string cells of an initialised data set into one type and lets single cells be
 * replaced later. The constructor gives each entry a cell for each expected key, so OverrideField
 * can treat an absent cell as an unknown name. Each view converts the same text independently, so
 * one cell may hold a value in several views and a default in the others.
 */
#include "foundation/database/DataSetParsedData.h"

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/LimitedLog.h"
#include "engine/core/text/Format.h"
#include "foundation/database/InvariantParse.h"

namespace snowsling
{

template <class T>
DataSetParsedData<T>::DataSetParsedData(const DataSetConfig& dataSet)
{
    // A remote table is outside input, as remote values are: its float cells must be finite.
    const std::string_view remote = dataSet.ReplacementSource();
    std::optional<engine::LimitedLog> refusals;
    if (std::is_same_v<T, float> && !remote.empty())
        refusals.emplace(engine::LogType::Warning, std::string(remote), DataSetConfig::kMaxErrorsPerTable);
    parsedData.reserve(dataSet.Entries.size());
    for (const std::string& entry : dataSet.Entries)
    {
        StringMap<T>& row = parsedData[entry];
        row.reserve(dataSet.Keys().size());
        const auto cells = dataSet.Data.find(entry);
        for (const std::string& key : dataSet.Keys())
        {
            T value{};
            if (cells != dataSet.Data.end())
            {
                // A cell that does not convert keeps T's default: TryParse leaves `value` alone.
                if (const auto cell = cells->second.find(key); cell != cells->second.end())
                {
                    (void)InvariantParse::TryParse(cell->second, value);
                    if constexpr (std::is_same_v<T, float>)
                    {
                        // `refusals` exists only for the float view of a table with a replacement
                        // source, so it also serves as the switch for this check. A remote "1e999"
                        // converts to infinity and is stored as 0; the same cell in a shipped
                        // table keeps what TryParse gave.
                        if (refusals && !std::isfinite(value))
                        {
                            value = 0.0f;
                            refusals->Write([&] {
                                return "[Database] Data set " + engine::Quoted(dataSet.id) + ": the cell " +
                                       engine::Quoted(entry) + " / " + engine::Quoted(key) + " of " +
                                       std::string(remote) + " is " + engine::Quoted(cell->second) +
                                       ", not a finite number; it reads 0";
                            });
                        }
                    }
                }
            }
            row.insert_or_assign(key, std::move(value));
        }
    }
}

template <class T>
bool DataSetParsedData<T>::OverrideField(std::string_view entryId, std::string_view propertyId,
                                         std::string_view newValue)
{
    const auto row = parsedData.find(entryId);
    if (row == parsedData.end())
        return false;
    const auto cell = row->second.find(propertyId);
    if (cell == row->second.end())
        return false;
    // Parses into a local, so a value that is refused or does not convert never reaches the stored
    // cell.
    T value{};
    if (!InvariantParse::TryParse(newValue, value))
        return false;
    if constexpr (std::is_same_v<T, float>)
    {
        if (!std::isfinite(value))
            return false;
    }
    cell->second = std::move(value);
    return true;
}

// The template bodies live in this source file, so another view type links only once it is
// instantiated here.
template struct DataSetParsedData<int>;
template struct DataSetParsedData<float>;
template struct DataSetParsedData<std::string>;
template struct DataSetParsedData<bool>;

}
