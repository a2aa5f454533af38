/*
 * Pins exact results for rectangles, axis-aligned boxes and colours, so that a change to edge
 * rules, clamping or rounding shows up as a failed number. The tests share no state and can run in
 * whatever order. Where a rule has several edge cases, a local table of rows runs through one
 * loop, and a scoped trace names the failing row. Floats are compared exactly where the arithmetic
 * should come out exact, and with a tolerance where roots, divisions or curves are involved.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::Near;

TEST(RectTest, EdgesAndDerivedValues)
{
    // The arguments are x, y, width and height, so the far edges are 1 + 4 = 5 and 2 + 6 = 8, and
    // the centre is (1 + 2, 2 + 3).
    Rect r{1, 2, 4, 6};
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_TRUE(r.center() == (Vector2{3, 5}));
    EXPECT_TRUE(r.size() == (Vector2{4, 6}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);

    // Moving one edge keeps the opposite edge where it is and changes the size: xMax stays 5, so
    // the width grows from 4 to 5. SetYMax below likewise keeps y at 2 and makes the height 10 - 2
    // = 8.
    r.SetXMin(0);
    EXPECT_EQ(r, (Rect{0, 2, 5, 6}));
    r.SetYMax(10);
    EXPECT_EQ(r, (Rect{0, 2, 5, 8}));
    // Moving the centre keeps the size, so the corner lands at minus half of it: (-5 / 2, -8 / 2).
    r.SetCenter({0, 0});
    EXPECT_EQ(r, (Rect{-2.5f, -4, 5, 8}));
}

TEST(RectTest, ContainsIsHalfOpen)
{
    Rect r{0, 0, 10, 5};
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border of two adjoining rectangles lies in just one of them.
    const Case cases[] = {{{0, 0}, true},   {{5, 2}, true},  {{9.99f, 4.99f}, true},
                          {{10, 2}, false}, {{5, 5}, false}, {{-0.01f, 2}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point.ToString());
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
}

TEST(RectTest, OverlapsNeedsSharedInterior)
{
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
    // This rectangle shares only the line x = 10, and the next one only y = 0; touching edges
    // enclose no common area.
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, -5, 10, 5}));
    EXPECT_FALSE(r.Overlaps({20, 20, 1, 1}));
}

TEST(RectTest, NormalizedCoordinates)
{
    Rect r{10, 20, 100, 50};
    // Fractions run across the rectangle from its corner: 10 + 0.5 * 100 = 60 and 20 + 0.2 * 50 =
    // 30.
    EXPECT_TRUE(Rect::NormalizedToPoint(r, {0.5f, 0.2f}) == (Vector2{60, 30}));
    EXPECT_TRUE(Rect::PointToNormalized(r, {60, 30}) == (Vector2{0.5f, 0.2f}));
    // Outside points clamp: (500 - 10) / 100 = 4.9 becomes 1, and (-30 - 20) / 50 = -1 becomes 0.
    EXPECT_TRUE(Rect::PointToNormalized(r, {500, -30}) == (Vector2{1, 0}));
}

TEST(BoundsTest, EncapsulateAndExpand)
{
    // The second argument is the full size; extents hold half of it.
    Bounds b{Vector3::zero, {2, 2, 2}};
    EXPECT_TRUE(Near(b.extents, Vector3::one, 0.0f));
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));
    // This box reaches 5 + 0.5 = 5.5 in y but stays within the existing x and z range, so only the
    // top face moves.
    b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_TRUE(Near(b.max(), {3, 5.5f, 1}));
    b.Encapsulate(Vector3{0, 0, 0});
    EXPECT_TRUE(Near(b.max(), {3, 5.5f, 1}));

    Bounds e{Vector3::zero, {2, 2, 2}};
    // The amount is added to the total size, not to both sides: 2 + 2 = 4, so a face moves by 1.
    e.Expand(2.0f);
    EXPECT_TRUE(Near(e.size(), {4, 4, 4}));
    e.Expand(Vector3{0, 2, 0});
    EXPECT_TRUE(Near(e.size(), {4, 6, 4}));
    e.SetMinMax({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(Near(e.center, {1, 2, 3}));
}

TEST(BoundsTest, ContainmentAndDistance)
{
    Bounds b{{1, 1, 1}, {2, 2, 2}};
    // The far corner counts as inside here, unlike the half-open Rect::Contains.
    EXPECT_TRUE(b.Contains({2, 2, 2}));
    EXPECT_FALSE(b.Contains({2.01f, 1, 1}));
    // The second box starts at x = 2, exactly where the first ends, and touching is enough.
    // Shifted by 0.1 it leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds{{3, 1, 1}, {2, 2, 2}}));
    EXPECT_FALSE(b.Intersects(Bounds{{3.1f, 1, 1}, {2, 2, 2}}));

    struct Case
    {
        Vector3 point;
        Vector3 closest;
        float sqrDistance;
    };
    // The closest point clamps the query to 0..2 per axis. For (4, 4, 1) that gives (2, 2, 1), and
    // the squared distance is 4 + 4 + 0 = 8.
    const Case cases[] = {{{1, 1, 1}, {1, 1, 1}, 0.0f},
                          {{5, 1, 1}, {2, 1, 1}, 9.0f},
                          {{4, 4, 1}, {2, 2, 1}, 8.0f},
                          {{-1, -1, -1}, {0, 0, 0}, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point.ToString());
        EXPECT_TRUE(Near(b.ClosestPoint(c.point), c.closest));
        EXPECT_NEAR(b.SqrDistance(c.point), c.sqrDistance, 1e-4f);
    }
}

TEST(BoundsTest, IntersectRay)
{
    Bounds b{Vector3::zero, {2, 2, 2}};
    struct Case
    {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float distance;
    };
    // Distances are in world units whatever the direction's length, so (10, 0, 0) also gives 4,
    // and the diagonal (1, 1, 0) gives 4 * sqrt(2) = 5.6569. A ray starting inside hits at 0, and
    // a zero direction hits nothing.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4.0f},     {{-5, 0, 0}, {10, 0, 0}, true, 4.0f},
        {{-5, 0, 0}, {-1, 0, 0}, false, 0.0f},   {{-5, 2, 0}, {1, 0, 0}, false, 0.0f},
        {{-5, -5, 0}, {1, 1, 0}, true, 5.6569f}, {{0, 0.5f, 0}, {0, 0, 1}, true, 0.0f},
        {{0, 5, 0}, {0, 0, 0}, false, 0.0f},     {{3, 3, 3}, {-1, -1, -1}, true, 3.4641f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.origin.ToString() + " dir " + c.direction.ToString());
        float distance = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.origin, c.direction, distance), c.hit);
        // The distance is compared on a hit only; its value after a miss is not part of what this
        // test fixes.
        if (c.hit)
        {
            EXPECT_NEAR(distance, c.distance, 1e-3f);
        }
    }
}

TEST(ColorTest, HsvRoundTrip)
{
    // Gray and black have no hue of their own, yet must still report one in range and convert back
    // unchanged.
    const Color colors[] = {Color::red,         Color::green, Color::blue, {0.2f, 0.4f, 0.6f},
                            {0.9f, 0.1f, 0.5f}, Color::gray,  Color::black};
    for (Color c : colors)
    {
        SCOPED_TRACE(c.ToString());
        // Starting at -1 makes a hue that was never written fail the range check below.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        EXPECT_TRUE(Color::HSVToRGB(h, s, v) == c) << Color::HSVToRGB(h, s, v).ToString();
    }
    float h, s, v;
    Color::RGBToHSV(Color::blue, h, s, v);
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
    // With the last argument true, value 2 survives: the largest channel is 2 and the others 2 *
    // (1 - 0.5) = 1. With false the channels are clamped after conversion, giving white; clamping
    // the value first would give (1, 0.5, 0.5).
    EXPECT_TRUE(Color::HSVToRGB(0, 0.5f, 2.0f, true) == (Color{2.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Color::HSVToRGB(0, 0.5f, 2.0f, false) == (Color{1.0f, 1.0f, 1.0f}));
}

TEST(ColorTest, HtmlStrings)
{
    struct Case
    {
        const char* text;
        bool ok;
        Color32 expected;
    };
    // Short forms double their digits, so "8" becomes 0x88 = 136. Four digits are read as RGBA,
    // which is why "#FF80" is yellowish with alpha 0 and not a cut-off six-digit colour.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800040", true, {255, 128, 0, 64}},
        {"#F80", true, {255, 136, 0, 255}},
        {"#F808", true, {255, 136, 0, 136}},
        {"FF8000", false, {}},
        {"#FF80G0", false, {}},
        {"#FF80", true, {255, 255, 136, 0}},
        {"#12345", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A recognisable starting colour shows that a failed parse leaves the output untouched.
        Color color = Color::magenta;
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(Color32(color), c.expected);
        }
        else
        {
            EXPECT_TRUE(color == Color::magenta);
        }
    }
    // Channels round to the nearest byte: 0.5 * 255 = 127.5 becomes 128, which is 80 in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1.0f, 0.5f, 0.0f}), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({1.0f, 0.5f, 0.0f, 0.25f}), "FF800040");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({2.0f, -1.0f, 0.0f}), "FF0000");
}

TEST(ColorTest, ArithmeticAndConversions)
{
    // A default colour is transparent, while the three-argument constructor makes an opaque one.
    Color c;
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_EQ(Color(1, 1, 1).a, 1.0f);
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2.0f) == Color::white);
    EXPECT_TRUE(Color::red * Color::yellow == (Color{1, 0, 0, 1}));
    // Scaling and adding treat alpha like the other channels; in the next check it works out as 1
    // + 1 - 1 = 1.
    EXPECT_TRUE(Color::white * 0.5f == (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Color::red + Color::green - Color::black == (Color{1, 1, 0, 1}));
    EXPECT_NEAR(Color::white.grayscale(), 1.0f, 1e-6f);
    EXPECT_TRUE(Color::gray.linear().gamma() == Color::gray);
    // The sRGB curve maps 0.5 to about 0.214, so a plain copy or a simple square (0.25) would
    // fail.
    EXPECT_NEAR(Color::gray.linear().r, 0.214041f, 1e-5f);
    EXPECT_EQ(Color32(Color{0.5f, 1.5f, -1.0f, 1.0f}), (Color32{128, 255, 0, 255}));
    EXPECT_TRUE(Color(Color32{255, 0, 51, 255}) == (Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(Color(0.5f, 0, 1).ToString(), "RGBA(0.500, 0.000, 1.000, 1.000)");
}

}
}
