/*
 * Helpers for scanning format patterns and writing the text they call for. They keep no state:
 * RepeatCount and AppendQuoted tell the scanner how far to move on, and output goes to the
 * caller's string or a returned one.
 */
#include "engine/core/text/detail/PatternText.h"

#include "engine/core/text/detail/FormatError.h"

namespace engine::text::detail
{

int RepeatCount(std::string_view format, std::size_t pos)
{
    std::size_t end = pos;
    while (end < format.size() && format[end] == format[pos])
        ++end;
    return static_cast<int>(end - pos);
}

std::string FractionDigits(std::int64_t ticksWithinSecond, int count, bool trimZeros)
{
    // Each division cuts one of the seven tick digits without rounding, so 1234567 with count 3
    // gives 123 and 9999999 cannot spill into the next second.
    for (int k = count; k < 7; ++k)
        ticksWithinSecond /= 10;
    std::string digits;
    // Padding must come before trimming: 500000 ticks with count 3 are "050", then "05".
    AppendPadded(digits, ticksWithinSecond, count);
    if (trimZeros)
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    return digits;
}

std::size_t AppendQuoted(std::string& out, std::string_view format, std::size_t i)
{
    const char quote = format[i++];
    while (i < format.size())
    {
        const char c = format[i++];
        if (c == quote)
            return i;
        if (c == '\\')
        {
            // A trailing backslash has nothing to escape and ends in the unterminated-quote error.
            if (i >= format.size())
                break;
            out += format[i++];
        }
        else
        {
            out += c;
        }
    }
    Fail("unterminated quote in format string \"" + std::string(format) + "\"");
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}
