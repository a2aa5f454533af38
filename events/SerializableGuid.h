#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace snowsling
{

/// A 128-bit persistent identity (of a level object such as a pickup), held as four
/// 32-bit words. Equal when all four words are equal; hashed by value.
///
/// Its 16 bytes are the four words, each little-endian, `_a` first: exactly the bytes of a GUID in
/// the Microsoft order (the first three GUID fields little-endian, the last eight bytes as
/// written), so the text of a value is the text of that GUID.
struct SerializableGuid
{
    using Bytes = std::array<std::uint8_t, 16>;

    std::uint32_t _a = 0;
    std::uint32_t _b = 0;
    std::uint32_t _c = 0;
    std::uint32_t _d = 0;

    constexpr SerializableGuid() = default;
    constexpr SerializableGuid(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
        : _a(a), _b(b), _c(c), _d(d)
    {
    }
    /// From a GUID's 16 bytes in the Microsoft order.
    explicit SerializableGuid(const Bytes& bytes);

    /// The GUID's 16 bytes in the Microsoft order (the reverse of the constructor).
    Bytes ToByteArray() const;

    /// All four words are zero.
    constexpr bool IsEmpty() const { return _a == 0 && _b == 0 && _c == 0 && _d == 0; }

    /// A new random (version 4) identifier; never empty.
    static SerializableGuid NewGuid();

    /// This value when it is not empty, otherwise NewGuid(). Leaves this value as it is: callers
    /// store the result.
    SerializableGuid EnsureValid() const { return IsEmpty() ? NewGuid() : *this; }

    /// 32 lowercase hexadecimal digits in groups 8-4-4-4-12 separated by hyphens.
    std::string ToString() const;

    /// Reads the standard GUID texts, in either letter case, with white space around them allowed:
    /// 32 digits ("N"), hyphenated ("D"), hyphenated in braces ("B") or parentheses ("P"), and the
    /// hexadecimal structure "{0x00000000,0x0000,0x0000,{0x00,...}}" ("X", white space anywhere).
    /// On failure returns false and sets `result` to the empty value.
    static bool TryParse(std::string_view text, SerializableGuid& result);

    friend constexpr bool operator==(const SerializableGuid&, const SerializableGuid&) = default;
};

}

template <>
struct std::hash<snowsling::SerializableGuid>
{
    std::size_t operator()(const snowsling::SerializableGuid& guid) const noexcept
    {
        // Each word is mixed before it is folded in, so guids that differ only by a
        // permutation of their words, or in one bit, land far apart.
        auto mix = [](std::uint64_t value) {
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
