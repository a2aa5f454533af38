#pragma once

// Internal to engine/core/text: the number formatters behind FormatValue.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/text/Culture.h"
#include "engine/core/text/detail/DecimalNumber.h"

namespace engine::text::detail
{

/// An integer under a standard (G, D, R, X, F, N, P, E) or custom format. `bytes` is the width of the
/// original type, for the two's complement that "X" shows of a negative value.
std::string FormatIntegerNumber(std::uint64_t magnitude, bool negative, int bytes, std::string_view format,
                                const NumberFormatInfo& info);

/// A float or double under a standard (R, G, F, N, P, E) or custom format; NaN and infinities give the
/// culture's symbols whatever the format.
std::string FormatFloatingNumber(float value, std::string_view format, const NumberFormatInfo& info);
std::string FormatFloatingNumber(double value, std::string_view format, const NumberFormatInfo& info);

/// A custom numeric pattern ("0.#", "#,##0", "+0;-0;0", "0.0E+00", ...) over already cut digits.
/// The section for positive, negative and zero values is chosen here, after rounding.
std::string FormatCustomNumber(Number number, std::string_view format, const NumberFormatInfo& info);

}
