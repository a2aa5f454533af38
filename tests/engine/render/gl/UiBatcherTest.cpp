/*
 * Checks how a draw list of boxes and texts becomes vertices and batches, entirely on the CPU and
 * without a window. The tests fill a DrawList through the Box and Label helpers, pass it to Build
 * together with a font atlas, and inspect the resulting vertices and batches. Build replaces the
 * previous result, so a test that compares two builds copies the first one or keeps only its
 * addresses. Tests that need real glyphs skip themselves when the default font is not available,
 * while the box tests need only the atlas's opaque texel.
 */
#include "engine/render/gl/UiBatcher.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/DrawList.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

// The corners go round the rect from (x, y) by way of (x, yMax), and the expected triangles in the
// box test rely on that order. A clip left as nullopt means the box is not clipped.
DrawList::Item Box(Rect rect, std::optional<Rect> clip = std::nullopt, Color color = Color::white)
{
    DrawList::Item item;
    item.kind = DrawList::Kind::Quad;
    item.rect = rect;
    item.corners = {Vector2(rect.x, rect.y), Vector2(rect.x, rect.yMax()), Vector2(rect.xMax(), rect.yMax()),
                    Vector2(rect.xMax(), rect.y)};
    item.color = color;
    item.clip = clip;
    return item;
}

DrawList::Item Label(std::string text, Rect rect, TextAnchor alignment, float size = 24.0f)
{
    DrawList::Item item;
    item.kind = DrawList::Kind::Text;
    item.rect = rect;
    item.text = std::move(text);
    item.fontSize = size;
    item.alignment = alignment;
    item.color = Color::black;
    return item;
}

// The limits start inverted, so the first vertex replaces all four. The maxima start at lowest(),
// because min() of a float is a small positive number and would hide negative coordinates. With no
// vertices the extent stays inverted, which is why the text test checks the vertex count first.
struct Extent
{
    float xMin = std::numeric_limits<float>::max();
    float xMax = std::numeric_limits<float>::lowest();
    float yMin = std::numeric_limits<float>::max();
    float yMax = std::numeric_limits<float>::lowest();
};

Extent ExtentOf(const std::vector<UiBatcher::Vertex>& vertices)
{
    Extent e;
    for (const UiBatcher::Vertex& v : vertices)
    {
        e.xMin = std::min(e.xMin, v.x);
        e.xMax = std::max(e.xMax, v.x);
        e.yMin = std::min(e.yMin, v.y);
        e.yMax = std::max(e.yMax, v.y);
    }
    return e;
}

class UiBatcherTest : public LoggedEngineTest
{
protected:
    void SetUp() override
    {
        LoggedEngineTest::SetUp();
        // The existence check comes first because Load logs an error for a font it cannot read,
        // and a machine without the font should only skip the text tests.
        withFont =
            std::filesystem::exists(FontAtlas::kDefaultFontPath) && font.Load(FontAtlas::kDefaultFontPath);
    }

    UiBatcher batcher;
    FontAtlas font;
    bool withFont = false;
};

// A box is six vertices, so clips a, a, b give batches of 12 and 6. Returning to an earlier clip
// opens a new batch and does not join the old one: merging a, none, a into two batches would
// change which box is drawn over which.
TEST_F(UiBatcherTest, ABatchEndsOnlyWhereTheClipChanges)
{
    const Rect a{0, 0, 100, 100};
    const Rect b{50, 50, 100, 100};
    struct Case
    {
        const char* name;
        std::vector<std::optional<Rect>> clips;
        std::vector<int> batchVertexCounts;
    };
    const Case cases[] = {
        {"unclipped boxes share one batch", {std::nullopt, std::nullopt, std::nullopt}, {18}},
        {"a mask's children share its batch", {a, a, b}, {12, 6}},
        {"leaving the mask and coming back", {a, std::nullopt, a}, {6, 6, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawList list;
        for (const std::optional<Rect>& clip : c.clips)
            list.items.push_back(Box({10, 10, 20, 20}, clip));
        batcher.Build(list, font);
        std::vector<int> counts;
        int next = 0;
        for (const UiBatcher::Batch& batch : batcher.batches())
        {
            EXPECT_EQ(batch.firstVertex, next) << "batches follow each other";
            // The running sum shows that the batches cover the vertices without gaps or overlaps;
            // the check after the loop shows that none are left over at the end.
            next += batch.vertexCount;
            counts.push_back(batch.vertexCount);
        }
        EXPECT_EQ(counts, c.batchVertexCounts);
        EXPECT_EQ(next, static_cast<int>(batcher.vertices().size()));
    }
}

TEST_F(UiBatcherTest, ABoxIsTwoTrianglesOverItsCornersInItsColourOnTheOpaqueTexel)
{
    DrawList list;
    list.items.push_back(Box({10, 20, 30, 40}, std::nullopt, Color(0.25f, 0.5f, 0.75f, 0.5f)));
    batcher.Build(list, font);
    ASSERT_EQ(batcher.vertices().size(), 6u);
    // The corners are used as 0, 1, 2 and 0, 2, 3, so the triangles share the diagonal from (10,
    // 20) to (40, 60).
    const Vector2 expected[] = {{10, 20}, {10, 60}, {40, 60}, {10, 20}, {40, 60}, {40, 20}};
    const Vector2 texel = font.opaqueTexel();
    // The texel is given in texture coordinates from 0 to 1; scaling by the atlas size and cutting
    // off the fraction gives the pixel it falls in.
    const auto column = static_cast<std::size_t>(texel.x * FontAtlas::kWidth);
    const auto row = static_cast<std::size_t>(texel.y * FontAtlas::kHeight);
    EXPECT_EQ(font.pixels()[row * FontAtlas::kWidth + column], 255) << "boxes sample an opaque texel";
    for (std::size_t i = 0; i < 6; ++i)
    {
        const UiBatcher::Vertex& v = batcher.vertices()[i];
        EXPECT_EQ(Vector2(v.x, v.y), expected[i]) << i;
        EXPECT_EQ(Vector2(v.u, v.v), texel);
        EXPECT_FLOAT_EQ(v.b, 0.75f);
        EXPECT_FLOAT_EQ(v.a, 0.5f);
    }
}

// A fill of 0.25 keeps 100 × 0.25 = 25 units of width or 50 × 0.25 = 12.5 of height. Origin 0
// keeps the part at the low edge and origin 1 the part at the high edge, hence the starts at 100 -
// 25 = 75 and 50 - 12.5 = 37.5. The radial row expects the full extent.
TEST_F(UiBatcherTest, LinearFillsCutTheBoxFromTheirOrigin)
{
    struct Case
    {
        Image::FillMethod method;
        int origin;
        Rect drawn;
    };
    // A 100 x 50 box at (0, 0), filled to 0.25.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {0, 0, 25, 50}},
        {Image::FillMethod::Horizontal, 1, {75, 0, 25, 50}},
        {Image::FillMethod::Vertical, 0, {0, 0, 100, 12.5f}},
        {Image::FillMethod::Vertical, 1, {0, 37.5f, 100, 12.5f}},
        {Image::FillMethod::Radial360, 0, {0, 0, 100, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        DrawList list;
        DrawList::Item item = Box({0, 0, 100, 50});
        item.imageType = Image::Type::Filled;
        item.fillMethod = c.method;
        item.fillOrigin = c.origin;
        item.fillAmount = 0.25f;
        list.items.push_back(item);
        batcher.Build(list, font);
        const Extent e = ExtentOf(batcher.vertices());
        EXPECT_FLOAT_EQ(e.xMin, c.drawn.x);
        EXPECT_FLOAT_EQ(e.xMax, c.drawn.xMax());
        EXPECT_FLOAT_EQ(e.yMin, c.drawn.y);
        EXPECT_FLOAT_EQ(e.yMax, c.drawn.yMax());
    }
}

TEST_F(UiBatcherTest, TextsAreAlignedInTheirRect)
{
    if (!withFont)
        GTEST_SKIP() << "no font at " << FontAtlas::kDefaultFontPath;
    const Rect rect{100, 100, 400, 200};
    struct Case
    {
        TextAnchor alignment;
        const char* edge;
    };
    const Case cases[] = {{TextAnchor::UpperLeft, "left top"},
                          {TextAnchor::MiddleCenter, "centre"},
                          {TextAnchor::LowerRight, "right bottom"},
                          {TextAnchor::UpperRight, "right top"}};
    // Glyph shapes do not reach exactly to the edges of their line, so positions may differ by 0.3
    // of the font size, which is 7.2 units here.
    const float slack = 24.0f * 0.3f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        DrawList list;
        list.items.push_back(Label("Play", rect, c.alignment));
        batcher.Build(list, font);
        ASSERT_EQ(batcher.vertices().size(), 4u * 6u) << "one quad per letter";
        const Extent e = ExtentOf(batcher.vertices());
        // This works only while TextAnchor runs row by row from UpperLeft = 0, with left, centre
        // and right in each row. UpperRight is then 2, giving column 2 and row 0, and LowerRight
        // is 8, giving column 2 and row 2.
        const int column = static_cast<int>(c.alignment) % 3;
        const int row = static_cast<int>(c.alignment) / 3;
        const float x = column == 0 ? e.xMin : column == 1 ? (e.xMin + e.xMax) / 2 : e.xMax;
        // y grows upwards, so text in the top row is measured at its yMax and text in the bottom
        // row at its yMin.
        const float y = row == 0 ? e.yMax : row == 1 ? (e.yMin + e.yMax) / 2 : e.yMin;
        EXPECT_NEAR(x, column == 0 ? rect.x : column == 1 ? rect.center().x : rect.xMax(), slack);
        EXPECT_NEAR(y, row == 0 ? rect.yMax() : row == 1 ? rect.center().y : rect.y, slack);
        EXPECT_GE(e.xMin, rect.x - 1.0f);
        EXPECT_LE(e.xMax, rect.xMax() + 1.0f);
    }
}

TEST_F(UiBatcherTest, RichTextTagsAreNotDrawnAndLinesGoDown)
{
    if (!withFont)
        GTEST_SKIP() << "no font at " << FontAtlas::kDefaultFontPath;
    const Rect rect{0, 0, 400, 200};
    DrawList plain;
    plain.items.push_back(Label("Hi", rect, TextAnchor::UpperLeft));
    batcher.Build(plain, font);
    // A copy is needed, because the next Build overwrites the batcher's vertices.
    const std::vector<UiBatcher::Vertex> hi = batcher.vertices();

    DrawList tagged;
    // The tags must add no quads and take up no width, so both letters land exactly where the
    // plain text put them.
    tagged.items.push_back(Label("<b>H</b>i", rect, TextAnchor::UpperLeft));
    batcher.Build(tagged, font);
    ASSERT_EQ(batcher.vertices().size(), hi.size());
    for (std::size_t i = 0; i < hi.size(); ++i)
        EXPECT_EQ(Vector2(batcher.vertices()[i].x, batcher.vertices()[i].y), Vector2(hi[i].x, hi[i].y)) << i;

    DrawList twoLines;
    twoLines.items.push_back(Label("Hi\nHi", rect, TextAnchor::UpperLeft));
    batcher.Build(twoLines, font);
    ASSERT_EQ(batcher.vertices().size(), 2 * hi.size());
    // Line height is measured at the size the atlas was baked in, so it is scaled to the drawn
    // size of 24.
    const float lineStep = font.lineHeight() * 24.0f / FontAtlas::kBakePixels;
    // The line break makes no quad, so the second line's vertices begin right after the first
    // line's, at index hi.size().
    EXPECT_NEAR(batcher.vertices()[hi.size()].y, hi[0].y - lineStep, 0.01f);
}

// Every other box is clipped, so each box opens a batch of its own and both arrays grow well past
// their first size. The first Build does that growing; unchanged addresses after the second show
// that the storage was kept and not allocated again.
TEST_F(UiBatcherTest, ASteadyInterfaceAllocatesNothingOnceWarm)
{
    DrawList list;
    for (int i = 0; i < 50; ++i)
        list.items.push_back(
            Box({static_cast<float>(i), 0, 10, 10}, i % 2 == 0 ? std::optional<Rect>() : Rect{0, 0, 5, 5}));
    list.items.push_back(Label("Score 1,234", {0, 0, 300, 40}, TextAnchor::MiddleCenter));
    batcher.Build(list, font);
    const UiBatcher::Vertex* vertices = batcher.vertices().data();
    const UiBatcher::Batch* batches = batcher.batches().data();
    batcher.Build(list, font);
    EXPECT_EQ(batcher.vertices().data(), vertices);
    EXPECT_EQ(batcher.batches().data(), batches);
}

// The text stands before the box in the list, so this also shows that an undrawable text does not
// stop the items after it: the six vertices are the box's.
TEST_F(UiBatcherTest, WithoutAFontTextsDrawNothingAndBoxesStill)
{
    FontAtlas missing;
    const std::string path = (dataDir / "no-font.ttf").string();
    EXPECT_FALSE(missing.Load(path));
    EXPECT_TRUE(log->Contains(LogType::Error,
                              "FontAtlas: cannot read the font " + path + "; texts will not be drawn"));
    EXPECT_FALSE(missing.loaded());
    DrawList list;
    list.items.push_back(Label("Play", {0, 0, 100, 40}, TextAnchor::MiddleCenter));
    list.items.push_back(Box({0, 0, 10, 10}));
    batcher.Build(list, missing);
    EXPECT_EQ(batcher.vertices().size(), 6u);
    const Vector2 texel = missing.opaqueTexel();
    const auto column = static_cast<std::size_t>(texel.x * FontAtlas::kWidth);
    const auto row = static_cast<std::size_t>(texel.y * FontAtlas::kHeight);
    EXPECT_EQ(missing.pixels()[row * FontAtlas::kWidth + column], 255)
        << "the opaque block is there without a font";
}

}
}
