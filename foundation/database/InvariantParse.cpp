/*
 * Turns the text of database cells into typed values, independently of the process locale. The
 * int, float and bool conversions trim first and assign the result only once the whole text has
 * been accepted, so a failed call leaves the caller's value alone. The float conversion checks the
 * grammar itself, copies a cleaned form into a buffer and leaves the rounding to std::from_chars.
 */
#include "foundation/database/InvariantParse.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace snowsling
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `lowerWord` must already be lower case, since only `text` is folded, and only its ASCII letters.
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i])
            return false;
    }
    return true;
}

/// Collects the cleaned number text (separators dropped, sign left out) in a stack buffer, and
/// only for unusually long cells in a string.
class NumberBuffer
{
public:
    void Append(char c)
    {
        if (_size < sizeof(_local))
            _local[_size] = c;
        else
        {
            // The 129th character moves the text to the string: the 128 stored ones are copied
            // first, so that `data` stays one contiguous run.
            if (_size == sizeof(_local))
                _overflow.assign(_local, sizeof(_local));
            _overflow.push_back(c);
        }
        ++_size;
    }
    // The pointer holds only until the next Append, which may switch or reallocate the storage.
    const char* data() const { return _size <= sizeof(_local) ? _local : _overflow.data(); }
    std::size_t size() const { return _size; }

private:
    char _local[128];
    std::size_t _size = 0;
    std::string _overflow;
};

}

std::string_view InvariantParse::Trim(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool InvariantParse::TryParse(std::string_view text, int& value)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    // One more than the largest int, because the negative range reaches one further: "-2147483648"
    // converts, while "2147483648" is refused after the loop.
    constexpr std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    std::int64_t magnitude = 0;
    for (const char c : text)
    {
        if (!IsDigit(c))
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit also keeps the 64-bit magnitude from overflowing on very long
        // digit runs.
        if (magnitude > limit)
            return false;
    }
    if (!negative && magnitude == limit)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool InvariantParse::TryParse(std::string_view text, float& value)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "infinity"))
    {
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "nan"))
    {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }

    NumberBuffer buffer;
    std::size_t pos = 0;
    int integerDigits = 0;
    int fractionDigits = 0;
    // Decimal position of the first non-zero digit (digits before the point count up from 1,
    // after it down from 0); decides overflow against underflow when the value is out of range.
    std::int64_t leadingMagnitude = 0;
    bool seenNonZero = false;
    for (; pos < text.size() && (IsDigit(text[pos]) || text[pos] == ','); ++pos)
    {
        if (text[pos] == ',')
        {
            // Group sizes are not checked: ",5" fails, but "1,,5" reads as 15.
            if (integerDigits == 0)
                return false;
            continue;
        }
        if (!seenNonZero && text[pos] != '0')
            seenNonZero = true;
        // Leading zeros do not count: "0012.5" gives 2.
        if (seenNonZero)
            ++leadingMagnitude;
        buffer.Append(text[pos]);
        ++integerDigits;
    }
    if (pos < text.size() && text[pos] == '.')
    {
        buffer.Append('.');
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos)
        {
            // Only zeros ahead of the first non-zero digit lower the position: "0.001" gives -2,
            // while "12.001" stays at 2.
            if (!seenNonZero)
            {
                if (text[pos] != '0')
                    seenNonZero = true;
                else
                    --leadingMagnitude;
            }
            buffer.Append(text[pos]);
            ++fractionDigits;
        }
    }
    if (integerDigits + fractionDigits == 0)
        return false;
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        std::size_t p = pos + 1;
        bool negativeExponent = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            negativeExponent = text[p++] == '-';
        if (p >= text.size() || !IsDigit(text[p]))
            return false;
        buffer.Append('e');
        if (negativeExponent)
            buffer.Append('-');
        for (; p < text.size() && IsDigit(text[p]); ++p)
        {
            buffer.Append(text[p]);
            // The exponent stops growing once it reaches 1,000,000,000, so a long digit run cannot
            // overflow it. The buffer still receives every digit.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[p] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
        pos = p;
    }
    // Anything left over, such as the "x" in "1.5x" or a comma after the decimal point, fails the
    // whole text.
    if (pos != text.size())
        return false;

    float result = 0.0f;
    const std::from_chars_result parsed =
        std::from_chars(buffer.data(), buffer.data() + buffer.size(), result, std::chars_format::general);
    // On a range error from_chars supplies no usable value, so the size is judged here. "1e39"
    // gives 1 + 39 = 40, hence infinity; "0.001e-50" gives -2 - 50 = -52, hence zero.
    if (parsed.ec == std::errc::result_out_of_range)
        result =
            seenNonZero && leadingMagnitude + exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    else if (parsed.ec != std::errc() || parsed.ptr != buffer.data() + buffer.size())
        return false;
    // The sign was kept out of the buffer and is applied last, so "-1e-60" becomes -0.
    value = negative ? -result : result;
    return true;
}

bool InvariantParse::TryParse(std::string_view text, bool& value)
{
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true"))
        value = true;
    else if (EqualsIgnoreCase(text, "false"))
        value = false;
    else
        return false;
    return true;
}

// Unlike the other conversions this one does not trim, so white space around the text is kept.
bool InvariantParse::TryParse(std::string_view text, std::string& value)
{
    value.assign(text);
    return true;
}

}
