#pragma once

#include <string>
#include <string_view>

#include "foundation/database/DataSetConfig.h"
#include "foundation/database/StringMap.h"

namespace snowsling
{

/// One typed view (int, float, std::string or bool) of a data set: every row of the data set's
/// Entries holds every expected key, a cell that is missing or does not convert holding T's
/// default (0, 0.0, "", false). Conversions follow the invariant culture (foundation/database/README.md).
template <class T>
struct DataSetParsedData
{
    /// Row id -> (property name -> value).
    StringMap<StringMap<T>> parsedData;

    DataSetParsedData() = default;
    /// Built from a data set whose InitializeDataSet has run.
    explicit DataSetParsedData(const DataSetConfig& dataSet);

    /// Replaces an existing cell when `newValue` converts; never adds a row or a property, and a
    /// failed conversion keeps the old value. The values come from remote configuration, so the
    /// float view also refuses what converts to NaN or an infinity ("NaN", "Infinity", "1e999").
    /// True when the cell was replaced.
    bool OverrideField(std::string_view entryId, std::string_view propertyId, std::string_view newValue);
};

extern template struct DataSetParsedData<int>;
extern template struct DataSetParsedData<float>;
extern template struct DataSetParsedData<std::string>;
extern template struct DataSetParsedData<bool>;

}
