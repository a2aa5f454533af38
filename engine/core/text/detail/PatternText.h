#pragma once

// Internal to engine/core/text (and the date parser in engine/core/DateTime.cpp): small text
// helpers shared by the date, time-span and culture code.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text::detail
{

/// How often the character at `pos` repeats from there ("yyyy" at 0 gives 4).
int RepeatCount(std::string_view format, std::size_t pos);

/// The decimal digits of a non-negative value, with leading zeros up to `minDigits`.
template <std::integral T>
void AppendPadded(std::string& out, T value, int minDigits)
{
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

/// The first `count` (1 to 7) digits of the ticks within a second, as "f" writes them; "F"
/// (`trimZeros`) drops the trailing zeros, down to nothing.
std::string FractionDigits(std::int64_t ticksWithinSecond, int count, bool trimZeros);

/// Appends quoted text starting at the opening quote at `i`; returns the index past the closing one.
/// A backslash inside the quotes escapes the next character. An unterminated quote fails (FormatError).
std::size_t AppendQuoted(std::string& out, std::string_view format, std::size_t i);

/// Equal but for the case of ASCII letters; other bytes must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}
