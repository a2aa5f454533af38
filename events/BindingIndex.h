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
/// with one. Each bucket holds a position and its hash; what a position holds (its
/// key) stays in the list, and `Find` asks the caller whether a position with the right
/// hash is the key looked for, so the list is read only on a full hash match.
/// Linear probing, at most half full, deletion by backward shift (no tombstones, so a
/// long run of registrations and deregistrations never slows lookups down).
/// Positions are below 2^32 - 1. Not thread-safe, like the bus.
class BindingIndex
{
public:
    static constexpr std::uint32_t kNotFound = 0xffffffffU;

    std::size_t size() const { return _count; }

    /// The position with this hash for which `matches(position)` holds, or kNotFound.
    template <typename Matches>
    std::uint32_t Find(std::uint32_t hash, Matches&& matches) const
    {
        if (_buckets.empty())
            return kNotFound;
        const std::size_t mask = _buckets.size() - 1;
        for (std::size_t b = hash & mask; _buckets[b].stored != kFree; b = (b + 1) & mask)
        {
            if (_buckets[b].hash == hash && matches(_buckets[b].stored - 1))
                return _buckets[b].stored - 1;
        }
        return kNotFound;
    }

    /// Makes room for `count` entries, so that inserting up to that many allocates
    /// nothing (and cannot throw). May throw std::bad_alloc itself.
    void Reserve(std::size_t count)
    {
        if (count * 2 > _buckets.size())
            Rehash(std::bit_ceil(std::max(count * 2, kMinBuckets)));
    }

    /// Adds `position`; the caller reserved room first and did not insert it before.
    void Insert(std::uint32_t position, std::uint32_t hash) noexcept
    {
        const std::size_t mask = _buckets.size() - 1;
        std::size_t b = hash & mask;
        while (_buckets[b].stored != kFree)
            b = (b + 1) & mask;
        _buckets[b] = {position + 1, hash};
        ++_count;
    }

    /// Removes `position`, inserted with `hash`; nothing when it is not there. Entries
    /// after it in its probe run move back so that each stays reachable from its home.
    void Erase(std::uint32_t position, std::uint32_t hash) noexcept
    {
        if (_buckets.empty())
            return;
        const std::size_t mask = _buckets.size() - 1;
        std::size_t hole = hash & mask;
        while (_buckets[hole].stored != position + 1)
        {
            if (_buckets[hole].stored == kFree)
                return;
            hole = (hole + 1) & mask;
        }
        for (std::size_t b = (hole + 1) & mask; _buckets[b].stored != kFree; b = (b + 1) & mask)
        {
            const std::size_t home = _buckets[b].hash & mask;
            // The entry may fill the hole unless its home lies cyclically in (hole, b].
            if (((b - home) & mask) >= ((b - hole) & mask))
            {
                _buckets[hole] = _buckets[b];
                hole = b;
            }
        }
        _buckets[hole] = {};
        --_count;
    }

    /// Forgets every entry and keeps the memory.
    void Clear() noexcept
    {
        std::fill(_buckets.begin(), _buckets.end(), Bucket{});
        _count = 0;
    }

private:
    static constexpr std::uint32_t kFree = 0; // a bucket stores position + 1
    static constexpr std::size_t kMinBuckets = 16;

    struct Bucket
    {
        std::uint32_t stored = kFree;
        std::uint32_t hash = 0;
    };

    void Rehash(std::size_t buckets)
    {
        std::vector<Bucket> old(buckets);
        old.swap(_buckets);
        _count = 0;
        for (const Bucket& bucket : old)
        {
            if (bucket.stored != kFree)
                Insert(bucket.stored - 1, bucket.hash);
        }
    }

    std::vector<Bucket> _buckets;
    std::size_t _count = 0;
};

}
