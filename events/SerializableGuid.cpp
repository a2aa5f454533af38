/*
 * Converts a GUID between four 32-bit words, its 16 bytes and its text, and makes random ones.
 * Words and bytes meet in ReadWord and WriteWord, both little-endian by shifts, so the result does
 * not depend on the host's byte order. Parsing trims the text, picks a format by length and outer
 * brackets, fills a GuidFields with the numbers as written, and lets ToGuid put them in byte
 * order; ToString walks the same layout the other way.
 */
#include "events/SerializableGuid.h"

#include <random>

namespace snowsling
{

namespace
{

// The four bytes from `at` must lie inside the array; callers pass 0, 4, 8 or 12. Each byte is
// widened before its shift, because a plain uint8_t would promote to int, and 0x80 or more shifted
// by 24 would reach the sign bit.
std::uint32_t ReadWord(const SerializableGuid::Bytes& bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
           (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

void WriteWord(SerializableGuid::Bytes& bytes, std::size_t at, std::uint32_t word)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// Gives -1 for a non-digit, since 0 is the value of '0'; callers test for a negative result.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// The GUID as its text shows it: Data1, Data2, Data3 as numbers, then the eight bytes of Data4.
struct GuidFields
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    SerializableGuid ToGuid() const
    {
        SerializableGuid::Bytes bytes{};
        WriteWord(bytes, 0, data1);
        // Low byte first: a data2 of 0x1234 is stored as 34 12, while the bytes of data4 keep
        // their written order.
        bytes[4] = static_cast<std::uint8_t>(data2);
        bytes[5] = static_cast<std::uint8_t>(data2 >> 8);
        bytes[6] = static_cast<std::uint8_t>(data3);
        bytes[7] = static_cast<std::uint8_t>(data3 >> 8);
        for (std::size_t i = 0; i < 8; ++i)
            bytes[8 + i] = data4[i];
        return SerializableGuid(bytes);
    }
};

/// Reads `digits` hexadecimal digits from `text` at `at` as one number.
bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, std::uint64_t& value)
{
    if (at + digits > text.size())
        return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i)
    {
        const int digit = HexValue(text[at + i]);
        if (digit < 0)
            return false;
        // Each digit pushes the earlier ones up four bits, so "1f" gives 1, then 31. Callers ask
        // for at most 12 digits (48 bits), so nothing is shifted out.
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

/// 32 digits, optionally hyphenated 8-4-4-4-12.
bool ParseDigits(std::string_view text, bool hyphenated, GuidFields& fields)
{
    const std::size_t groups[] = {8, 4, 4, 4, 12};
    // The exact length keeps the text[at] reads below in range and leaves no room for trailing
    // characters.
    if (text.size() != (hyphenated ? 36u : 32u))
        return false;
    std::uint64_t values[5] = {};
    std::size_t at = 0;
    for (std::size_t g = 0; g < 5; ++g)
    {
        if (hyphenated && g > 0)
        {
            if (text[at] != '-')
                return false;
            ++at;
        }
        if (!ReadHex(text, at, groups[g], values[g]))
            return false;
        at += groups[g];
    }
    fields.data1 = static_cast<std::uint32_t>(values[0]);
    fields.data2 = static_cast<std::uint16_t>(values[1]);
    fields.data3 = static_cast<std::uint16_t>(values[2]);
    fields.data4[0] = static_cast<std::uint8_t>(values[3] >> 8);
    fields.data4[1] = static_cast<std::uint8_t>(values[3]);
    // The 12-digit group is unpacked from its top byte down: shifts of 40, 32, 24, 16, 8 and 0
    // turn 0123456789ab into 01, 23, 45, 67, 89, ab.
    for (std::size_t i = 0; i < 6; ++i)
        fields.data4[2 + i] = static_cast<std::uint8_t>(values[4] >> (8 * (5 - i)));
    return true;
}

/// A literal at `at`, advancing past it.
bool Expect(std::string_view text, std::size_t& at, std::string_view literal)
{
    // `at` moves only past matched text and so stays within the size, as substr requires; at the
    // very end the view is empty and the match fails.
    if (text.substr(at, literal.size()) != literal)
        return false;
    at += literal.size();
    return true;
}

/// "0x" or "0X" and 1 to `maxDigits` hexadecimal digits.
bool ReadPrefixedHex(std::string_view text, std::size_t& at, std::size_t maxDigits, std::uint64_t& value)
{
    if (at + 2 > text.size() || text[at] != '0' || (text[at + 1] != 'x' && text[at + 1] != 'X'))
        return false;
    at += 2;
    std::size_t digits = 0;
    // Counts the whole run of digits first, so a number that is too long is rejected instead of
    // cut: 0x123 fails with maxDigits 2. ReadHex cannot fail afterwards.
    while (at + digits < text.size() && HexValue(text[at + digits]) >= 0)
        ++digits;
    if (digits == 0 || digits > maxDigits)
        return false;
    ReadHex(text, at, digits, value);
    at += digits;
    return true;
}

/// "{0xXXXXXXXX,0xXXXX,0xXXXX,{0xXX,0xXX,0xXX,0xXX,0xXX,0xXX,0xXX,0xXX}}" without white space.
bool ParseHexStructure(std::string_view text, GuidFields& fields)
{
    std::size_t at = 0;
    std::uint64_t value = 0;
    if (!Expect(text, at, "{") || !ReadPrefixedHex(text, at, 8, value))
        return false;
    fields.data1 = static_cast<std::uint32_t>(value);
    if (!Expect(text, at, ",") || !ReadPrefixedHex(text, at, 4, value))
        return false;
    fields.data2 = static_cast<std::uint16_t>(value);
    if (!Expect(text, at, ",") || !ReadPrefixedHex(text, at, 4, value))
        return false;
    fields.data3 = static_cast<std::uint16_t>(value);
    if (!Expect(text, at, ",{"))
        return false;
    for (std::size_t i = 0; i < 8; ++i)
    {
        if ((i > 0 && !Expect(text, at, ",")) || !ReadPrefixedHex(text, at, 2, value))
            return false;
        fields.data4[i] = static_cast<std::uint8_t>(value);
    }
    return Expect(text, at, "}}") && at == text.size();
}

}

SerializableGuid::SerializableGuid(const Bytes& bytes)
    : _a(ReadWord(bytes, 0)), _b(ReadWord(bytes, 4)), _c(ReadWord(bytes, 8)), _d(ReadWord(bytes, 12))
{
}

SerializableGuid::Bytes SerializableGuid::ToByteArray() const
{
    Bytes bytes{};
    WriteWord(bytes, 0, _a);
    WriteWord(bytes, 4, _b);
    WriteWord(bytes, 8, _c);
    WriteWord(bytes, 12, _d);
    return bytes;
}

SerializableGuid SerializableGuid::NewGuid()
{
    // random_device reads the system's entropy source, so no generator state has to live (and be
    // reset) in this library.
    std::random_device device;
    SerializableGuid guid(device(), device(), device(), device());
    // Version 4 in the top nibble of Data3 (byte 7), variant 10 in the top bits of Data4[0] (byte 8).
    guid._b = (guid._b & 0x0FFFFFFFu) | 0x40000000u;
    // Byte 8 is the low byte of _c: 0xF3 is masked to 0x33, then becomes 0xB3.
    guid._c = (guid._c & ~0xC0u) | 0x80u;
    return guid;
}

std::string SerializableGuid::ToString() const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const Bytes bytes = ToByteArray();
    // Text order: Data1, Data2, Data3 as numbers (their bytes reversed), then Data4 as stored.
    static constexpr std::size_t kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        const std::uint8_t byte = bytes[kTextOrder[i]];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

bool SerializableGuid::TryParse(std::string_view text, SerializableGuid& result)
{
    // Set first so that every failing return leaves the empty value. All-zero text also gives the
    // empty value, but returns true.
    result = SerializableGuid();
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;

    GuidFields fields;
    bool parsed = false;
    if (text.size() == 32)
        parsed = ParseDigits(text, false, fields);
    else if (text.size() == 36)
        parsed = ParseDigits(text, true, fields);
    else if (text.size() == 38 &&
             ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        parsed = ParseDigits(text.substr(1, 36), true, fields);
    else if (text.front() == '{')
    {
        // A hexadecimal structure needs at least 47 characters, even with one digit per number, so
        // the lengths tested above cannot claim a valid one. Inner white space is dropped only
        // here; in the digit formats it makes the parse fail.
        std::string compact;
        for (char c : text)
        {
            if (!IsSpace(c))
                compact += c;
        }
        parsed = ParseHexStructure(compact, fields);
    }
    if (!parsed)
        return false;
    result = fields.ToGuid();
    return true;
}

}
