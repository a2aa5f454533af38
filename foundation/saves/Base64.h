#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace snowsling
{

/// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", '=' padding).
struct Base64
{
    /// Always padded to a multiple of four characters.
    static std::string Encode(std::span<const std::uint8_t> bytes);

    /// Strict: the length must be a multiple of four, only alphabet characters before at most two
    /// trailing '=', no white space, and the bits a padded text leaves unused must be zero (so each
    /// byte sequence has exactly one accepted text). Anything else gives nullopt.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}
