#include "events/BindingIndex.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace snowsling::detail
{
namespace
{

/// Positions 0..n-1 with a hash each chosen by the case: the index must find every
/// inserted position from its own hash, whatever runs and wrap-arounds the hashes make.
struct Entries
{
    std::vector<std::uint32_t> hashes;

    std::uint32_t Find(const BindingIndex& index, std::uint32_t position) const
    {
        return index.Find(hashes[position], [position](std::uint32_t stored) { return stored == position; });
    }
};

TEST(BindingIndexTest, FindsEveryPositionLeftAfterInsertsAndErasesInAnyOrder)
{
    struct Case
    {
        const char* label;
        std::function<std::uint32_t(std::uint32_t)> hash;
    };
    const std::vector<Case> cases = {
        {"one home bucket for all", [](std::uint32_t) { return 7U; }},
        {"homes at the table's end, so runs wrap past it",
         [](std::uint32_t i) { return 0xffffffffU - (i % 5); }},
        {"pairs of homes", [](std::uint32_t i) { return i / 2; }},
        {"spread hashes", [](std::uint32_t i) { return MixHash(i); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        constexpr std::uint32_t kCount = 300;
        Entries entries;
        for (std::uint32_t i = 0; i < kCount; ++i)
            entries.hashes.push_back(c.hash(i));

        BindingIndex index;
        std::set<std::uint32_t> present;
        std::mt19937 random(42U);
        std::vector<std::uint32_t> order(kCount);
        for (std::uint32_t i = 0; i < kCount; ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);

        // Insert all in a shuffled order (growing through several sizes), erase two thirds
        // in another, insert some again: after each phase exactly the present ones are found.
        for (const std::uint32_t i : order)
        {
            index.Reserve(index.size() + 1);
            index.Insert(i, entries.hashes[i]);
            present.insert(i);
        }
        std::shuffle(order.begin(), order.end(), random);
        for (std::uint32_t k = 0; k < kCount * 2 / 3; ++k)
        {
            index.Erase(order[k], entries.hashes[order[k]]);
            present.erase(order[k]);
        }
        for (std::uint32_t k = 0; k < kCount / 3; k += 2)
        {
            index.Reserve(index.size() + 1);
            index.Insert(order[k], entries.hashes[order[k]]);
            present.insert(order[k]);
        }

        EXPECT_EQ(index.size(), present.size());
        for (std::uint32_t i = 0; i < kCount; ++i)
        {
            const std::uint32_t expected = present.count(i) != 0 ? i : BindingIndex::kNotFound;
            ASSERT_EQ(entries.Find(index, i), expected) << "position " << i;
        }

        // Erasing what is no longer there changes nothing.
        index.Erase(order[1], entries.hashes[order[1]]);
        EXPECT_EQ(index.size(), present.size());
        index.Clear();
        EXPECT_EQ(entries.Find(index, order[kCount - 1]), BindingIndex::kNotFound);
    }
}

TEST(BindingIndexTest, AnEmptyIndexFindsNothingAndIgnoresErases)
{
    BindingIndex index;
    EXPECT_EQ(index.Find(3U, [](std::uint32_t) { return true; }), BindingIndex::kNotFound);
    index.Erase(0U, 3U);
    EXPECT_EQ(index.size(), 0U);
}

}
}
