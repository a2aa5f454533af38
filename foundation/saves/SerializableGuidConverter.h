#pragma once

#include <any>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "events/SerializableGuid.h"
#include "foundation/saves/SaveJson.h"

namespace snowsling
{

/// A JSON value cannot become what was asked for. The two texts the identifier converter raises
/// are exact: "Expected SerializableGuid object value but got '<type>'" and
/// "Unexpected token parsing SerializableGuid. Expected String, got <token>.".
class JsonSerializationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// How a SerializableGuid (or an optional one) is written to and read from JSON.
///
/// Written as the standard Base64 text of its 16 bytes: always 24 characters ending in "==";
/// an absent optional as null. Read from: null (nullopt, or the empty value for a plain guid);
/// "" (empty); a 24-character text ending in "==" as Base64 (the empty value when it does not
/// decode to 16 bytes, without trying it as GUID text); any other text as a GUID text
/// (SerializableGuid::TryParse), the empty value when it does not parse. Any token that is not a
/// string throws JsonSerializationError; malformed text never throws.
struct SerializableGuidConverter
{
    static nlohmann::json WriteJson(const SerializableGuid& value);
    static nlohmann::json WriteJson(const std::optional<SerializableGuid>& value);
    /// For values whose type is known only at run time: an empty any writes null, a
    /// SerializableGuid or an optional one as above; any other type throws JsonSerializationError
    /// naming it.
    static nlohmann::json WriteJson(const std::any& value);

    static std::optional<SerializableGuid> ReadNullable(const nlohmann::json& token);
    /// As ReadNullable, with null read as the empty value.
    static SerializableGuid Read(const nlohmann::json& token);
};

/// nlohmann's ADL hooks: every JSON conversion of the type goes through the converter.
void to_json(nlohmann::json& json, const SerializableGuid& value);
void from_json(const nlohmann::json& json, SerializableGuid& value);
/// The same for the documents of JSONSave.
void to_json(SaveJson& json, const SerializableGuid& value);
void from_json(const SaveJson& json, SerializableGuid& value);

}

/// std::optional<SerializableGuid>: null is nullopt, both ways.
template <>
struct nlohmann::adl_serializer<std::optional<snowsling::SerializableGuid>>
{
    static void to_json(nlohmann::json& json, const std::optional<snowsling::SerializableGuid>& value)
    {
        json = snowsling::SerializableGuidConverter::WriteJson(value);
    }

    static void from_json(const nlohmann::json& json, std::optional<snowsling::SerializableGuid>& value)
    {
        value = snowsling::SerializableGuidConverter::ReadNullable(json);
    }
};
