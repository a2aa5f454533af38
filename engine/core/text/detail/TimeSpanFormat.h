#pragma once

// Internal to engine/core/text: time-span formats.

#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"
#include "engine/core/text/Culture.h"

namespace engine::text::detail
{

/// "c" (also empty, "t", "T"), "g", "G" or a custom pattern whose literal text is quoted or escaped.
std::string FormatSpan(TimeSpan value, std::string_view format, const CultureInfo& culture);

}
