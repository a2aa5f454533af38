/*
 * Converts SerializableGuid to and from JSON for both document types, plain nlohmann::json and
 * SaveJson. Writing goes through the WriteJson overloads, which unwrap an any or an optional until
 * the plain guid is encoded. Reading goes through ReadNullable, which picks the text form by
 * shape, and Read only folds its nullopt into the empty value. The hooks at the end delegate to
 * these, so one set of rules holds for both documents.
 */
#include "foundation/saves/SerializableGuidConverter.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <vector>

#include "foundation/saves/Base64.h"

namespace snowsling
{

namespace
{

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, so std::free is the deleter; on failure the mangled
    // name is used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

/// The reader's name for a JSON token kind.
const char* TokenName(const nlohmann::json& token)
{
    switch (token.type())
    {
    case nlohmann::json::value_t::object:
        return "StartObject";
    case nlohmann::json::value_t::array:
        return "StartArray";
    case nlohmann::json::value_t::boolean:
        return "Boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "Integer";
    case nlohmann::json::value_t::number_float:
        return "Float";
    case nlohmann::json::value_t::binary:
        return "Bytes";
    case nlohmann::json::value_t::string:
        return "String";
    case nlohmann::json::value_t::null:
        return "Null";
    case nlohmann::json::value_t::discarded:
        break;
    }
    return "Undefined";
}

}

nlohmann::json SerializableGuidConverter::WriteJson(const SerializableGuid& value)
{
    // 16 bytes make 24 characters: five groups of three give 20, and the last byte gives two more
    // plus "==". ReadNullable recognises the form by exactly this shape.
    return Base64::Encode(value.ToByteArray());
}

nlohmann::json SerializableGuidConverter::WriteJson(const std::optional<SerializableGuid>& value)
{
    return value ? WriteJson(*value) : nlohmann::json(nullptr);
}

nlohmann::json SerializableGuidConverter::WriteJson(const std::any& value)
{
    if (!value.has_value())
        return nullptr;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so each type
    // can be tried in turn.
    if (const auto* guid = std::any_cast<SerializableGuid>(&value))
        return WriteJson(*guid);
    if (const auto* optional = std::any_cast<std::optional<SerializableGuid>>(&value))
        return WriteJson(*optional);
    throw JsonSerializationError("Expected SerializableGuid object value but got '" + TypeName(value.type()) +
                                 "'");
}

std::optional<SerializableGuid> SerializableGuidConverter::ReadNullable(const nlohmann::json& token)
{
    // Null has to be handled before the string check, which would throw for it.
    if (token.is_null())
        return std::nullopt;
    if (!token.is_string())
        throw JsonSerializationError(
            std::string("Unexpected token parsing SerializableGuid. Expected String, got ") +
            TokenName(token) + ".");
    const std::string& text = token.get_ref<const std::string&>();
    if (text.empty())
        return SerializableGuid();
    if (text.size() == 24 && text.ends_with("=="))
    {
        const std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
        // The size must be exactly 16 before the copy below, which has no bounds check of its own
        // on raw.
        if (!bytes || bytes->size() != 16)
            return SerializableGuid();
        SerializableGuid::Bytes raw{};
        std::copy(bytes->begin(), bytes->end(), raw.begin());
        return SerializableGuid(raw);
    }
    SerializableGuid guid;
    SerializableGuid::TryParse(text, guid);
    return guid;
}

SerializableGuid SerializableGuidConverter::Read(const nlohmann::json& token)
{
    return ReadNullable(token).value_or(SerializableGuid());
}

void to_json(nlohmann::json& json, const SerializableGuid& value)
{
    // WriteJson already returns a JSON value, so this assignment does not come back into the hook.
    json = SerializableGuidConverter::WriteJson(value);
}

void from_json(const nlohmann::json& json, SerializableGuid& value)
{
    value = SerializableGuidConverter::Read(json);
}

void to_json(SaveJson& json, const SerializableGuid& value)
{
    json = SaveJson(SerializableGuidConverter::WriteJson(value));
}

void from_json(const SaveJson& json, SerializableGuid& value)
{
    // The converter reads only strings and null, which convert between the two document types whole.
    value = SerializableGuidConverter::Read(nlohmann::json(json));
}

}
