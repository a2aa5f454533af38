/*
 * Writes a kit Value or ValueMap as compact JSON by appending to a single string. Write picks the
 * form from the type held and calls itself for list items; it and WriteMap call each other for
 * nested maps, so the recursion follows the nesting of the data. Keys and texts go through
 * WriteText, which escapes them and relies on Utf8Length to find ill-formed bytes.
 */
#include "kit/YRBJson.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "engine/core/text/Culture.h"
#include "engine/core/text/Format.h"

namespace kit
{

namespace
{

/// Bytes in the well-formed UTF-8 character at text[at] (a byte of 0x80 or more), or 0 when it is
/// ill-formed; then `illFormed` is the length of the ill-formed part (at least 1), which becomes
/// one replacement character.
std::size_t Utf8Length(std::string_view text, std::size_t at, std::size_t& illFormed)
{
    // Where char is signed, bytes from 0x80 up are negative and would fail the range checks below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Allowed range of the second byte: excludes overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0x80 to 0xBF can only continue a character, and 0xC0 and 0xC1 could only start overlong
    // forms, so they fall to the last branch, as do 0xF5 and above.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        // E0 followed by 80 to 9F would encode a value below U+0800, which fits in two bytes; ED
        // followed by A0 to BF would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        // F0 followed by 80 to 8F would stay below U+10000, and F4 followed by 90 or more would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        illFormed = 1;
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k)
    {
        // The size test comes first, so a character cut off at the end of the text is not read
        // past it.
        const bool fits = at + k < text.size() && byte(at + k) >= (k == 1 ? low : 0x80) &&
                          byte(at + k) <= (k == 1 ? high : 0xBF);
        if (!fits)
        {
            // The k bytes before the failing one are replaced together, and the failing byte is
            // looked at again as a new start. For E2 82 41, k is 2: one replacement character is
            // written, then "A" as usual.
            illFormed = k;
            return 0;
        }
    }
    return length;
}

void WriteText(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // The index advances in the body, by one byte for ASCII and by a whole sequence or ill-formed
    // part otherwise.
    for (std::size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            // Ill-formed UTF-8 (a text cut inside a character, say) would make the whole line
            // unreadable as JSON; each ill-formed part becomes U+FFFD instead.
            std::size_t illFormed = 0;
            if (const std::size_t length = Utf8Length(text, i, illFormed); length > 0)
            {
                out.append(text.substr(i, length));
                i += length;
            }
            else
            {
                out += "\xEF\xBF\xBD";
                i += illFormed;
            }
            continue;
        }
        ++i;
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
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

// Declared ahead because WriteMap and Write call each other.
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
            // An alternative without a branch here would compile and write nothing, leaving a gap
            // in the JSON, so a type added to Value needs its own branch.
            if constexpr (std::is_same_v<T, std::monostate>)
                out += "null";
            else if constexpr (std::is_same_v<T, bool>)
                out += held ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                out += std::to_string(held);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                // JSON has no NaN or infinity; the invariant culture keeps '.' whatever the game's culture.
                out += std::isfinite(held) ? engine::ToString(held, {}, engine::CultureInfo::Invariant())
                                           : "null";
            else if constexpr (std::is_same_v<T, std::string>)
                WriteText(out, held);
            else if constexpr (std::is_same_v<T, Value::EnumName>)
                WriteText(out, held.name);
            else if constexpr (std::is_same_v<T, std::shared_ptr<ValueList>>)
            {
                out += '[';
                // A null list is written as [], just as a null map below becomes {}.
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

// Gives the same text as a Value holding this map, without needing the wrapper.
std::string YRBJson::Serialize(const ValueMap& map)
{
    std::string out;
    WriteMap(out, map);
    return out;
}

}
