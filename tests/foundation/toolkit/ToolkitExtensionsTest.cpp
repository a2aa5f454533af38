/*
 * Pins down the toolkit's small helpers at their edges: layer masks, random ranges, stepping
 * through an enum, remapping numbers, Roman numerals and the radius taken from a mesh. Most checks
 * are tables of inputs and expected results, walked by a loop that prints the failing input. The
 * mask, enum and maths checks call static functions and need no game, while the random and mesh
 * checks run on the game fixture. The mesh check builds a parent and child because the result
 * depends on the combined scale.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/toolkit/MathExtensions.h"
#include "foundation/toolkit/RadiusExtensions.h"
#include "foundation/toolkit/ToolkitExtensions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

using toolkit::Extensions;
using toolkit::MathExtensions;

class ToolkitExtensionsTest : public GameTest
{
};

TEST(LayerMaskTest, IncludesAndExcludesReadTheMaskedBitAsSigned)
{
    constexpr int kAllLayers = ~0;
    // Shifting an unsigned one and then converting gives the value with only the top bit set,
    // which is negative as an int.
    constexpr int kLayer31 = static_cast<int>(1u << 31);
    struct Case
    {
        int mask;
        int layer;
        bool included;
    };
    // A layer counts as included when the masked bit is greater than zero as a signed int, so bit
    // 31 fails even if set. Shift counts wrap at 32: layer 35 tests bit 3, -32 tests bit 0 and -1
    // tests bit 31.
    const Case cases[] = {
        {kAllLayers, 0, true}, {kAllLayers, 30, true}, {kAllLayers, 31, false}, // sign bit
        {kLayer31, 31, false}, {1 << 5, 5, true},      {1 << 5, 4, false},      {0, 0, false}, {1, 32, true},
        {1 << 3, 35, true},    {1, -32, true},         {kLayer31, -1, false}, // shift modulo 32
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Extensions::Includes(c.mask, c.layer), c.included) << c.mask << " / " << c.layer;
        EXPECT_EQ(Extensions::Excludes(c.mask, c.layer), !c.included) << c.mask << " / " << c.layer;
    }
}

TEST_F(ToolkitExtensionsTest, RandomWithinRangeIncludesTheFloatEndsAndExcludesTheIntTop)
{
    for (int i = 0; i < 500; ++i)
    {
        const float f = Extensions::GetRandomWithinRange(engine::Vector2(-2.0f, 3.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const float reversed = Extensions::GetRandomWithinRange(engine::Vector2(3.0f, -2.0f));
        EXPECT_GE(reversed, -2.0f);
        EXPECT_LE(reversed, 3.0f);
    }

    // Five hundred draws over four possible values make a missing one practically impossible, so
    // the set can be compared exactly: -1 is included and the upper end 3 is not.
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(Extensions::GetRandomWithinRange(engine::Vector2Int(-1, 3)));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    // Equal ends leave no value below the top, and the result is then that shared end.
    EXPECT_EQ(Extensions::GetRandomWithinRange(engine::Vector2Int(4, 4)), 4);
}

enum class Booster : int
{
    Off = 0,
    Small = 1,
    Big = 5,
    Hidden = -1, // reads as the largest unsigned value, so it sorts last
};

TEST(NextTest, FollowsTheUnsignedOrderAndWraps)
{
    // Given out of order: the ordering is Off, Small, Big, Hidden.
    const std::array<Booster, 4> members = {Booster::Big, Booster::Hidden, Booster::Off, Booster::Small};
    struct Case
    {
        Booster value;
        Booster next;
    };
    // The list is searched by unsigned value, not by position. Big is 5 and Hidden converts to the
    // largest unsigned value, so Hidden follows Big; a value outside the list yields the lowest
    // member.
    const Case cases[] = {
        {Booster::Off, Booster::Small},
        {Booster::Small, Booster::Big},
        {Booster::Big, Booster::Hidden},
        {Booster::Hidden, Booster::Off}, // the last wraps to the first
        {static_cast<Booster>(3), Booster::Off}, // not a member
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::Next(c.value, members), c.next) << static_cast<int>(c.value);

    // Sorted, this list is Off, Small, so Small is last and wraps to Off. An empty list has
    // nothing to step to and returns the value it was given.
    const std::vector<Booster> list = {Booster::Small, Booster::Off};
    EXPECT_EQ(Extensions::Next(Booster::Small, std::span<const Booster>(list)), Booster::Off);
    EXPECT_EQ(Extensions::Next(Booster::Big, std::span<const Booster>()), Booster::Big);
}

TEST(MathExtensionsTest, RemapClampsToTheNewRange)
{
    struct Case
    {
        float value, oldMin, oldMax, newMin, newMax;
        float expected;
    };
    // The position in the old range is worked out first and then applied to the new one. For 2.5
    // in 10..0 it is (2.5 - 10) / (0 - 10) = 0.75; for 2.5 in 0..10 onto 1..0 it is 1 - 0.25 =
    // 0.75.
    const Case cases[] = {
        {5.0f, 0.0f, 10.0f, 100.0f, 200.0f, 150.0f},
        {-5.0f, 0.0f, 10.0f, 100.0f, 200.0f, 100.0f}, // clamped below
        {15.0f, 0.0f, 10.0f, 100.0f, 200.0f, 200.0f}, // clamped above
        {2.5f, 10.0f, 0.0f, 0.0f, 1.0f, 0.75f}, // a reversed old range
        {2.5f, 0.0f, 10.0f, 1.0f, 0.0f, 0.75f}, // a reversed new range
        {7.0f, 3.0f, 3.0f, 1.0f, 9.0f, 1.0f}, // equal old ends give newMin
        {3.0f, 3.0f, 3.0f, 1.0f, 9.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathExtensions::Remap(c.value, c.oldMin, c.oldMax, c.newMin, c.newMax), c.expected)
            << c.value << " in " << c.oldMin << ".." << c.oldMax;
}

TEST(MathExtensionsTest, RemapWithACurveClampsTheCurveOutput)
{
    // The line runs from -1 to 2, so curve(t) = 3t - 1 leaves 0..1 on both sides and exercises
    // both clamps.
    const engine::AnimationCurve overshoot = engine::AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 2.0f);
    struct Case
    {
        float value;
        float expected; // 0..10 onto 100..200
    };
    const Case cases[] = {
        {5.0f, 150.0f}, // curve(0.5) = 0.5
        {0.0f, 100.0f}, // curve(0) = -1, clamped to 0
        {4.0f, 120.0f}, // curve(0.4) = 0.2
        {8.0f, 200.0f}, // curve(0.8) = 1.4, clamped to 1
        {20.0f, 200.0f}, // the position is clamped before the curve
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathExtensions::Remap(c.value, 0.0f, 10.0f, 100.0f, 200.0f, overshoot), c.expected)
            << c.value;

    // Equal old ends evaluate the curve at 0.
    const engine::AnimationCurve quarter = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
    // The curve gives 0.25 everywhere, hence 100 + 0.25 * 100 = 125 and no division by the
    // zero-width old range.
    EXPECT_FLOAT_EQ(MathExtensions::Remap(7.0f, 3.0f, 3.0f, 100.0f, 200.0f, quarter), 125.0f);
}

TEST(MathExtensionsTest, ToRoman)
{
    struct Case
    {
        int number;
        const char* roman;
    };
    // Zero and negative numbers give an empty string. 1994 splits into M, CM, XC and IV, and 4000
    // simply repeats M, as no larger symbol is used.
    const Case cases[] = {
        {0, ""},    {-5, ""},   {1, "I"},    {4, "IV"},         {9, "IX"},           {14, "XIV"},
        {40, "XL"}, {90, "XC"}, {400, "CD"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4000, "MMMM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathExtensions::ToRoman(c.number), c.roman) << c.number;
}

TEST_F(ToolkitExtensionsTest, RadiusFromMeshUsesTheLargerOfYAndZAndTheWorldScale)
{
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    // The three axes end up with different world scales, 5, 2 * 1.5 = 3 and 7, so the expected
    // factor of 3 can only come from y.
    parent.transform().SetLocalScale({5.0f, 2.0f, 7.0f});
    engine::GameObject& child = engine::GameObject::Create("Child", &parent.transform());
    child.transform().SetLocalScale({1.0f, 1.5f, 1.0f});
    auto& filter = child.AddComponent<engine::MeshFilter>();

    EXPECT_EQ(RadiusExtensions::GetRadiusFromMesh(filter), 0.0f); // no mesh

    auto mesh = std::make_shared<engine::Mesh>("Box");
    mesh->SetBounds(engine::Bounds({0.0f, 0.0f, 0.0f}, {9.0f, 2.0f, 4.0f})); // x is ignored
    filter.SetSharedMesh(mesh);
    EXPECT_FLOAT_EQ(RadiusExtensions::GetRadiusFromMesh(filter), 4.0f * (3.0f * 0.5f));

    // Now y is the larger side, giving 6 * 1.5 = 9. In the earlier box z was larger, yet it too
    // was multiplied by the y scale. The moved centre has no effect.
    mesh->SetBounds(engine::Bounds({1.0f, 1.0f, 1.0f}, {0.0f, 6.0f, 4.0f}));
    EXPECT_FLOAT_EQ(RadiusExtensions::GetRadiusFromMesh(filter), 6.0f * (3.0f * 0.5f));
}

}

}
