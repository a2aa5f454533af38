#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace snowsling::detail
{

/// Mixes a word into a well-spread 32-bit hash (the 64-bit finaliser of MurmurHash3):
/// receivers of one array differ only in a few low bits, and the table below uses the
/// low bits of the hash as its bucket.
constexpr std::uint32_t MixHash(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return static_cast<std::uint32_t>(value);
}

/// FNV-1a of a text, computed at compile time for a method's name.
constexpr std::uint32_t TextHash(std::string_view text)
{
    std::uint32_t hash = 2166136261U;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    }
    return hash;
}

/// An open-addressing hash table of positions in a binding list, so that finding the
/// registration equal to a handler costs the same with ten thousand registrations as
/// with one. It stores positions only; what a position holds (its key, its stored
/// hash) stays in the list, and the caller passes it in:
/// - `hashOf(position)`: the hash the entry at `position` was inserted with;
/// - `matches(position)`: whether the entry at `position` is the key looked for.
/// Linear probing, at most half full, deletion by backward shift (no tombstones, so a
/// long run of registrations and deregistrations never slows lookups down).
/// Positions are below 2^32 - 1. Not thread-safe, like the bus.
class BindingIndex
{
public:
    static constexpr std::uint32_t kNotFound = 0xffffffffU;

    std::size_t size() const { return _count; }

    /// The position of the entry that `matches`, or kNotFound.
    template <typename Matches>
    std::uint32_t Find(std::uint32_t hash, Matches&& matches) const
    {
        if (_buckets.empty())
            return kNotFound;
        const std::size_t mask = _buckets.size() - 1;
        for (std::size_t b = hash & mask;; b = (b + 1) & mask)
        {
            const std::uint32_t stored = _buckets[b];
            if (stored == kFree)
                return kNotFound;
            if (matches(stored - 1))
                return stored - 1;
        }
    }

    /// Makes room for `count` entries, so the next inserts up to that many cannot
    /// allocate (and so cannot throw). May throw std::bad_alloc itself.
    template <typename HashOf>
    void Reserve(std::size_t count, HashOf&& hashOf)
    {
        if (count * 2 > _buckets.size())
            Rehash(std::bit_ceil(count * 2 < kMinBuckets ? kMinBuckets : count * 2), hashOf);
    }

    /// Adds `position`; the caller reserved room first and did not insert it before.
    void Insert(std::uint32_t position, std::uint32_t hash) noexcept
    {
        const std::size_t mask = _buckets.size() - 1;
        std::size_t b = hash & mask;
        while (_buckets[b] != kFree)
            b = (b + 1) & mask;
        _buckets[b] = position + 1;
        ++_count;
    }

    /// Removes `position`, which was inserted with `hash`. Entries after it in its
    /// probe run move back so that every entry stays reachable from its home bucket.
    template <typename HashOf>
    void Erase(std::uint32_t position, std::uint32_t hash, HashOf&& hashOf) noexcept
    {
        if (_buckets.empty())
            return;
        const std::size_t mask = _buckets.size() - 1;
        std::size_t hole = hash & mask;
        while (_buckets[hole] != position + 1)
        {
            if (_buckets[hole] == kFree)
                return;
            hole = (hole + 1) & mask;
        }
        for (std::size_t b = (hole + 1) & mask; _buckets[b] != kFree; b = (b + 1) & mask)
        {
            const std::size_t home = hashOf(_buckets[b] - 1) & mask;
            // The entry may fill the hole unless its home lies cyclically in (hole, b].
            if (((b - home) & mask) >= ((b - hole) & mask))
            {
                _buckets[hole] = _buckets[b];
                hole = b;
            }
        }
        _buckets[hole] = kFree;
        --_count;
    }

    /// Forgets every entry and keeps the memory.
    void Clear() noexcept
    {
        std::fill(_buckets.begin(), _buckets.end(), kFree);
        _count = 0;
    }

    /// Forgets every entry and gives the memory back.
    void Release() noexcept
    {
        _buckets = {};
        _count = 0;
    }

private:
    static constexpr std::uint32_t kFree = 0; // a bucket holds position + 1
    static constexpr std::size_t kMinBuckets = 16;

    template <typename HashOf>
    void Rehash(std::size_t buckets, HashOf&& hashOf)
    {
        std::vector<std::uint32_t> old(buckets, kFree);
        old.swap(_buckets);
        _count = 0;
        for (const std::uint32_t stored : old)
        {
            if (stored != kFree)
                Insert(stored - 1, hashOf(stored - 1));
        }
    }

    std::vector<std::uint32_t> _buckets;
    std::size_t _count = 0;
};

}
