#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace snowsling
{

/// A 128-bit persistent identity (of a level object such as a pickup), held as four
/// 32-bit words. Equal when all four words are equal; hashed by value.
struct SerializableGuid
{
    std::uint32_t _a = 0;
    std::uint32_t _b = 0;
    std::uint32_t _c = 0;
    std::uint32_t _d = 0;

    constexpr SerializableGuid() = default;
    constexpr SerializableGuid(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
        : _a(a), _b(b), _c(c), _d(d)
    {
    }

    friend constexpr bool operator==(const SerializableGuid&, const SerializableGuid&) = default;
};

}

template <> struct std::hash<snowsling::SerializableGuid>
{
    std::size_t operator()(const snowsling::SerializableGuid& guid) const noexcept
    {
        // Each word is mixed before it is folded in, so guids that differ only by a
        // permutation of their words, or in one bit, land far apart.
        auto mix = [](std::uint64_t value)
        {
            value ^= value >> 33;
            value *= 0xff51afd7ed558ccdULL;
            value ^= value >> 33;
            value *= 0xc4ceb9fe1a85ec53ULL;
            value ^= value >> 33;
            return value;
        };
        std::uint64_t hash = mix((static_cast<std::uint64_t>(guid._a) << 32) | guid._b);
        hash = mix(hash ^ ((static_cast<std::uint64_t>(guid._c) << 32) | guid._d) ^ 0x9e3779b97f4a7c15ULL);
        return static_cast<std::size_t>(hash);
    }
};
