#pragma once

#include <string>

#include "kit/Value.h"

namespace kit
{

/// The kit's JSON writer.
struct YRBJson
{
    /// Compact JSON without spaces: maps as objects in insertion order, lists as arrays,
    /// integers in decimal, floats and doubles as engine::ToString writes them (a non-finite
    /// number as null), texts and enumeration names as quoted strings. Control characters are
    /// escaped; well-formed UTF-8 passes through unchanged, and each ill-formed part of a text
    /// becomes U+FFFD, so the result is always valid JSON.
    static std::string Serialize(const Value& value);
    static std::string Serialize(const ValueMap& map);
};

}
