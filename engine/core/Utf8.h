#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

/// UTF-8 text measured in code points, for layout estimates and length limits. Nothing here
/// validates: a stray byte counts as one code point, so broken text never loops or throws.
namespace engine::Utf8
{

/// A byte that continues the code point before it (10xxxxxx).
constexpr bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

/// Code points in `text`: every byte that starts one.
inline std::size_t CodePointCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

/// Lines of `text` separated by '\n' (0 for empty text).
inline int LineCount(std::string_view text)
{
    return text.empty() ? 0 : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

/// Code points of the longest '\n'-separated line.
inline int LongestLineLength(std::string_view text)
{
    int longest = 0;
    int current = 0;
    for (const char c : text)
    {
        if (c == '\n')
            current = 0;
        else if (!IsContinuation(c))
            longest = std::max(longest, ++current);
    }
    return longest;
}

}
