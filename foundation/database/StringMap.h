#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace snowsling
{

/// Hashes texts of any form alike, so string-keyed maps can be searched with a string_view.
struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>{}(text);
    }
};

/// A text-keyed hash map that finds keys given as string_view without making a string.
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}
