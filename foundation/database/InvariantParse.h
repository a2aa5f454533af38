#pragma once

#include <string>
#include <string_view>

namespace snowsling
{

/// Text-to-value conversions of the configuration database, following the .NET invariant
/// culture. White space is the characters 0x09-0x0D and 0x20, allowed before and after the value.
/// Every TryParse leaves `value` untouched and returns false when the text does not convert.
/// The number and boolean conversions allocate nothing for texts shorter than 128 characters.
struct InvariantParse
{
    static bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    /// The text without white space at either end.
    static std::string_view Trim(std::string_view text);

    /// Optional sign, ASCII digits only, within the 32-bit range ("1.5", "1e3", "+" fail).
    static bool TryParse(std::string_view text, int& value);
    /// Optional sign, digits, "." as decimal point, optional exponent (e/E, optional sign,
    /// digits). A "," after at least one integer digit and before the decimal point is a
    /// thousands separator and ignored ("1,5" is 15). "Infinity" and "NaN" in any case, with an
    /// optional sign. Out of range gives +-infinity (or +-0 below the smallest float); the
    /// result is the nearest float.
    static bool TryParse(std::string_view text, float& value);
    /// "true" or "false" in any letter case.
    static bool TryParse(std::string_view text, bool& value);
    /// Always succeeds: the text unchanged.
    static bool TryParse(std::string_view text, std::string& value);
};

}
