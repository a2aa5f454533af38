#pragma once

// Internal to engine/core/text (and the date parser in engine/core/DateTime.cpp): date and time
// formats.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/text/Culture.h"

namespace engine::text::detail
{

/// A standard one-letter date format or a custom pattern; empty gives the culture's "G".
std::string FormatDate(DateTime value, std::string_view format, const CultureInfo& culture);

/// The custom pattern behind a standard one-letter date format: the culture's pattern (which a
/// caller-made culture may leave empty), or for s, u, o/O and R/r the fixed invariant one. None for
/// "f" (two patterns), "U" (a conversion) and letters that are no standard format.
std::optional<std::string_view> ExpandStandardDatePattern(char format, const DateTimeFormatInfo& info);

}
