#include "kit/YRBJson.h"

#include <cmath>
#include <type_traits>

#include "engine/core/Culture.h"
#include "engine/core/Format.h"

namespace kit
{

namespace
{

void WriteText(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text)
    {
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
            {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            }
            else
            {
                out += c;
            }
        }
    }
    out += '"';
}

void Write(std::string& out, const Value& value);

void WriteMap(std::string& out, const ValueMap& map)
{
    out += '{';
    bool first = true;
    for (const auto& [key, item] : map)
    {
        if (!first)
            out += ',';
        first = false;
        WriteText(out, key);
        out += ':';
        Write(out, item);
    }
    out += '}';
}

void Write(std::string& out, const Value& value)
{
    std::visit(
        [&out](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                out += "null";
            else if constexpr (std::is_same_v<T, bool>)
                out += held ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                out += std::to_string(held);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                // JSON has no NaN or infinity; the invariant culture keeps '.' whatever the game's culture.
                out += std::isfinite(held) ? engine::ToString(held, {}, engine::CultureInfo::Invariant()) : "null";
            else if constexpr (std::is_same_v<T, std::string>)
                WriteText(out, held);
            else if constexpr (std::is_same_v<T, Value::EnumName>)
                WriteText(out, held.name);
            else if constexpr (std::is_same_v<T, std::shared_ptr<ValueList>>)
            {
                out += '[';
                if (held)
                {
                    bool first = true;
                    for (const Value& item : *held)
                    {
                        if (!first)
                            out += ',';
                        first = false;
                        Write(out, item);
                    }
                }
                out += ']';
            }
            else if constexpr (std::is_same_v<T, std::shared_ptr<ValueMap>>)
                WriteMap(out, held ? *held : ValueMap());
        },
        value.storage());
}

}

std::string YRBJson::Serialize(const Value& value)
{
    std::string out;
    Write(out, value);
    return out;
}

std::string YRBJson::Serialize(const ValueMap& map)
{
    std::string out;
    WriteMap(out, map);
    return out;
}

}
