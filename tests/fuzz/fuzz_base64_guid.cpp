// Base64 and identifier (GUID) text: the strict decoder, GUID parsing in every accepted form and
// the JSON converter of identifiers. Properties: a text that decodes is exactly what encoding its
// bytes gives (one accepted text per byte sequence) and any bytes encode to a text that decodes
// to them; a GUID text that parses writes back to a text that parses to the same identifier, and
// one that does not leaves the empty value; the converter reads every identifier it writes, and
// refuses only tokens that are not text or null, with its own error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "events/SerializableGuid.h"
#include "foundation/saves/Base64.h"
#include "foundation/saves/SerializableGuidConverter.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using snowsling::Base64;
using snowsling::SerializableGuid;
using snowsling::SerializableGuidConverter;

void CheckBase64(std::span<const std::uint8_t> bytes, std::string_view text)
{
    if (const std::optional<std::vector<std::uint8_t>> decoded = Base64::Decode(text))
        FUZZ_CHECK(Base64::Encode(*decoded) == text);
    const std::optional<std::vector<std::uint8_t>> back = Base64::Decode(Base64::Encode(bytes));
    FUZZ_CHECK(back && std::ranges::equal(*back, bytes));
}

void CheckGuidText(std::string_view text)
{
    SerializableGuid parsed(1, 2, 3, 4);
    if (!SerializableGuid::TryParse(text, parsed))
    {
        FUZZ_CHECK(parsed.IsEmpty());
        return;
    }
    const std::string written = parsed.ToString();
    FUZZ_CHECK(written.size() == 36 &&
               std::ranges::none_of(written, [](char c) { return c >= 'A' && c <= 'Z'; }));
    SerializableGuid again;
    FUZZ_CHECK(SerializableGuid::TryParse(written, again) && again == parsed);
}

void CheckConverter(std::span<const std::uint8_t> bytes, std::string_view text)
{
    if (bytes.size() >= 16)
    {
        SerializableGuid::Bytes raw{};
        std::copy_n(bytes.begin(), 16, raw.begin());
        const SerializableGuid guid(raw);
        FUZZ_CHECK(guid.ToByteArray() == raw);
        FUZZ_CHECK(SerializableGuidConverter::Read(SerializableGuidConverter::WriteJson(guid)) == guid);
        const std::optional<SerializableGuid> some = guid;
        FUZZ_CHECK(SerializableGuidConverter::ReadNullable(SerializableGuidConverter::WriteJson(some)) ==
                   some);
    }
    (void)SerializableGuidConverter::ReadNullable(nlohmann::json(std::string(text)));
    const nlohmann::json token = nlohmann::json::parse(text, nullptr, false);
    if (token.is_discarded())
        return;
    try
    {
        (void)SerializableGuidConverter::ReadNullable(token);
        FUZZ_CHECK(token.is_string() || token.is_null());
    }
    catch (const snowsling::JsonSerializationError&)
    {
        FUZZ_CHECK(!token.is_string() && !token.is_null());
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snowsling::fuzz::FuzzSession::BeginInput();
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckBase64(bytes, text);
    CheckGuidText(text);
    CheckConverter(bytes, text);
    return 0;
}
