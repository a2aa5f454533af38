/*
 * Checks that a gradient works out colour and alpha from two separate key lists, in both Blend and
 * Fixed mode, and what it keeps when given too many keys or none. Each key is written as its
 * colour or alpha followed by its time.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine
{
namespace
{

// Compares each channel with a small tolerance, since blended channels carry rounding error.
void ExpectColor(const Color& actual, const Color& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(GradientTest, EvaluatesColourAndAlphaKeysApartInBothModes)
{
    // Keys given out of order: red at 0.2, blue at 0.8, green at 0.5; alpha 0 at 0, 1 at 0.5.
    Gradient gradient;
    ASSERT_TRUE(gradient.SetKeys({{Color::blue, 0.8f}, {Color::red, 0.2f}, {Color::green, 0.5f}},
                                 {{1.0f, 0.5f}, {0.0f, 0.0f}}));
    ASSERT_EQ(gradient.colorKeys().front().time, 0.2f);

    struct Case
    {
        GradientMode mode;
        float t;
        Color expected;
    };
    // Blend at 0.35 is halfway from red at 0.2 to green at 0.5, while alpha is 0.35 / 0.5 = 0.7 on
    // its own keys. In Fixed mode at 0 the alpha key at 0 already counts as passed, so alpha is 1.
    const Case cases[] = {
        {GradientMode::Blend, -1.0f, {1, 0, 0, 0}}, // clamped to 0: before the first key
        {GradientMode::Blend, 0.2f, {1, 0, 0, 0.4f}},
        {GradientMode::Blend, 0.35f, {0.5f, 0.5f, 0, 0.7f}},
        {GradientMode::Blend, 0.5f, {0, 1, 0, 1}},
        {GradientMode::Blend, 0.65f, {0, 0.5f, 0.5f, 1}},
        {GradientMode::Blend, 0.9f, {0, 0, 1, 1}}, // after the last key
        {GradientMode::Blend, 2.0f, {0, 0, 1, 1}},
        {GradientMode::Fixed, 0.0f, {1, 0, 0, 1}}, // each key fills the stretch before it
        {GradientMode::Fixed, 0.2f, {0, 1, 0, 1}}, // a key exactly at t is passed
        {GradientMode::Fixed, 0.3f, {0, 1, 0, 1}},
        {GradientMode::Fixed, 0.6f, {0, 0, 1, 1}},
        {GradientMode::Fixed, 1.0f, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " t " << c.t);
        gradient.SetMode(c.mode);
        ExpectColor(gradient.Evaluate(c.t), c.expected);
    }
}

TEST(GradientTest, DefaultIsOpaqueWhiteAndBadKeyListsFallBackSoundly)
{
    ExpectColor(Gradient().Evaluate(0.3f), Color::white);

    Gradient gradient;
    std::vector<GradientColorKey> tooMany;
    // Red is i / 10 and time i / 9, so the eighth key has red 0.7 at 7/9, and that red holds up to
    // time 1.
    for (int i = 0; i < 10; ++i)
        tooMany.emplace_back(Color(static_cast<float>(i) / 10.0f, 0, 0, 1), static_cast<float>(i) / 9.0f);
    // False reports that the lists were not taken as given, yet the gradient still changes: eight
    // colour keys stay and the empty alpha list becomes one opaque key.
    EXPECT_FALSE(gradient.SetKeys(tooMany, {}));
    ASSERT_EQ(gradient.colorKeys().size(), static_cast<std::size_t>(Gradient::kMaxKeys));
    EXPECT_EQ(gradient.colorKeys().back().time, 7.0f / 9.0f); // the first eight given are kept
    ASSERT_EQ(gradient.alphaKeys().size(), 1u);
    EXPECT_FLOAT_EQ(gradient.Evaluate(1.0f).a, 1.0f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(1.0f).r, 0.7f);

    // The missing colours become white, and the single alpha key gives 0.25 everywhere.
    EXPECT_FALSE(gradient.SetKeys({}, {{0.25f, 3.0f}})); // key time clamped to 1
    ExpectColor(gradient.Evaluate(0.0f), Color(1, 1, 1, 0.25f));
    EXPECT_EQ(gradient.alphaKeys().front().time, 1.0f);
}

}
}
