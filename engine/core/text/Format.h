#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/text/Culture.h"
#include "engine/core/text/FormatArg.h"

namespace engine
{

/// Formats one value with one format string (the part after ':' in a composite item). A bad format
/// string is a programmer error: it is logged (LogType::Error) and the format text comes back.
std::string FormatValue(const FormatArg& value, std::string_view format, const CultureInfo& culture);

/// The composite formatter over pre-built arguments; Format and FormatWith forward here.
std::string FormatArgs(const CultureInfo& culture, std::string_view pattern, std::span<const FormatArg> args);

/// .NET composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
/// Numbers: default (shortest round-trip text), F, N, D, P, E, G, X, R with optional precision, and
/// custom patterns ("0.#", "#,##0", "+0;-0;0", ...). Dates: d D t T f F g G M Y s o u and custom
/// patterns. TimeSpans: c g G and custom patterns. Strings and ToString() types: as is.
/// Alignment pads with spaces: positive right-aligns, negative left-aligns.
///
/// Floating-point values under F, N, P, E and G with a precision round the exact binary value with
/// ties to even, as .NET Core 3.0+: 0.125 -> "0.12" at F2 (an exact tie), 0.375 -> "0.38", and
/// 2.675 -> "2.67" (its binary value lies below the tie). Integers round half away from zero
/// (125 -> "1.3E+002" at E1). A negative value that rounds to zero keeps its sign ("-0.00").
/// Custom patterns first cut a double to 15 significant digits (a float to 7), as .NET does, then
/// round half up to the pattern's places.
///
/// A malformed pattern, an argument index out of range or a bad format string is a programmer error:
/// it is logged (LogType::Error) and the pattern comes back unchanged. Nothing throws.
template <typename... Args>
std::string FormatWith(const CultureInfo& culture, std::string_view pattern, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> erased{FormatArg(args)...};
    return FormatArgs(culture, pattern, erased);
}

/// FormatWith the current culture (invariant unless changed).
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    return FormatWith(CultureInfo::Current(), pattern, args...);
}

/// One value with one format string, as "{0:<format>}" would give; an empty format is the default form.
std::string ToString(double value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::Current());
/// Keeps float precision: ToString(0.1f) is "0.1".
std::string ToString(float value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::Current());
std::string ToString(std::int64_t value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::Current());
std::string ToString(DateTime value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::Current());
std::string ToString(TimeSpan value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::Current());
/// Every other integer type (int, unsigned, uint64, ...), keeping its own width for "X".
template <FormatInteger T>
requires(!std::same_as<T, std::int64_t>) std::string
    ToString(T value, std::string_view format = {}, const CultureInfo& culture = CultureInfo::Current())
{
    return FormatValue(FormatArg(value), format, culture);
}

/// The text between double quotes, for log lines that name a key, file or id ("\"coins\"").
std::string Quoted(std::string_view text);

}
