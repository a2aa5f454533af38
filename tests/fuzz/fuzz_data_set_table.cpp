// The data-set text tables (DataSetConfig::InitializeDataSet), their typed views and the cell
// conversions (InvariantParse). Input: one separator byte, one mode byte (bit 0: the table comes as
// replacement lines instead of a shipped text), the expected keys as one comma-separated line,
// then the table text. Properties: row ids are unique and non-empty and every row of every view
// holds every expected key; a cell that converts writes back (ToString) to text that converts to
// the same value; an override takes a value that converts and keeps the old one otherwise.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/text/Format.h"
#include "foundation/database/DataSetConfig.h"
#include "foundation/database/DataSetParsedData.h"
#include "foundation/database/InvariantParse.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using snowsling::DataSetConfig;
using snowsling::DataSetParsedData;
using snowsling::InvariantParse;
using snowsling::fuzz::SameFloat;

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start))
    {
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

void CheckConversions(std::string_view cell)
{
    if (int number = 0; InvariantParse::TryParse(cell, number))
    {
        int again = 0;
        FUZZ_CHECK(InvariantParse::TryParse(std::to_string(number), again) && again == number);
    }
    if (float number = 0.0f; InvariantParse::TryParse(cell, number))
    {
        float again = 0.0f;
        FUZZ_CHECK(InvariantParse::TryParse(engine::ToString(number), again) && SameFloat(again, number));
    }
    if (bool flag = false; InvariantParse::TryParse(cell, flag))
    {
        bool again = !flag;
        FUZZ_CHECK(InvariantParse::TryParse(flag ? "True" : "False", again) && again == flag);
    }
    const std::string_view trimmed = InvariantParse::Trim(cell);
    FUZZ_CHECK(trimmed.empty() || (!InvariantParse::IsWhiteSpace(trimmed.front()) &&
                                   !InvariantParse::IsWhiteSpace(trimmed.back())));
}

template <class T>
bool SameValue(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, float>)
        return SameFloat(a, b);
    else
        return a == b;
}

/// Every row holds every key; an override with `text` takes it only when it converts.
template <class T>
void CheckView(const DataSetConfig& dataSet, std::string_view text)
{
    DataSetParsedData<T> view(dataSet);
    FUZZ_CHECK(view.parsedData.size() == dataSet.Entries.size());
    for (const std::string& entry : dataSet.Entries)
    {
        const auto row = view.parsedData.find(entry);
        FUZZ_CHECK(row != view.parsedData.end());
        for (const std::string& key : dataSet.Keys())
            FUZZ_CHECK(row->second.contains(key));
    }
    if (dataSet.Entries.empty() || dataSet.Keys().empty())
        return;
    const std::string& entry = dataSet.Entries.front();
    const std::string& key = dataSet.Keys().front();
    const T before = view.parsedData[entry][key];
    T converted{};
    const bool converts = InvariantParse::TryParse(text, converted);
    view.OverrideField(entry, key, text);
    FUZZ_CHECK(SameValue(view.parsedData[entry][key], converts ? converted : before));
    view.OverrideField("no such row \x01", key, text);
    FUZZ_CHECK(view.parsedData.size() == dataSet.Entries.size());
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snowsling::fuzz::FuzzSession::BeginInput();
    if (size < 2)
        return 0;
    const auto separator = static_cast<snowsling::EDataSetSeparatorType>(data[0] % 4 == 3 ? 7 : data[0] % 4);
    const bool asLines = (data[1] & 1) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t keysEnd = rest.find('\n');
    const std::string_view keysLine = rest.substr(0, keysEnd);
    const std::string_view table =
        keysEnd == std::string_view::npos ? std::string_view() : rest.substr(keysEnd + 1);

    DataSetConfig dataSet("Fuzz", std::make_shared<engine::TextAsset>("Fuzz", std::string(table)), separator,
                          Split(keysLine, ','));
    if (asLines)
        dataSet.OverrideData(Split(table, '\n'));
    dataSet.InitializeDataSet();

    FUZZ_CHECK(dataSet.Data.size() == dataSet.Entries.size());
    std::unordered_set<std::string_view> seen;
    for (const std::string& entry : dataSet.Entries)
    {
        FUZZ_CHECK(!entry.empty() && seen.insert(entry).second);
        FUZZ_CHECK(dataSet.Data.contains(entry));
    }
    for (const auto& [entry, cells] : dataSet.Data)
        for (const auto& [key, cell] : cells)
            CheckConversions(cell);
    CheckConversions(keysLine);

    // The override text: the table's last line, so the fuzzer controls it apart from the keys.
    const std::string_view overrideText =
        table.substr(table.rfind('\n') == std::string_view::npos ? 0 : table.rfind('\n') + 1);
    CheckView<int>(dataSet, overrideText);
    CheckView<float>(dataSet, overrideText);
    CheckView<std::string>(dataSet, overrideText);
    CheckView<bool>(dataSet, overrideText);
    return 0;
}
