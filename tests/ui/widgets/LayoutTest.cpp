/*
 * Checks three layout helpers by setting a screen or parent size, activating an object under the
 * test canvas and reading back anchors, scales or cell sizes. The base fixture can give the canvas
 * a scaler and builds a SafeArea node whose change notices are collected in a list. The derived
 * fixture adds a block inside a parent of chosen size for DesignResolutionScaler. An object under
 * test is switched off while its component is added and configured, so the fields are in place
 * before it first acts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/MathAssertions.h"
#include "tests/ui/widgets/WidgetTest.h"
#include "ui/widgets/DesignResolutionScaler.h"
#include "ui/widgets/SafeArea.h"
#include "ui/widgets/SkinsIconsFitter.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;
using engine::tests::Near;

class LayoutTest : public WidgetTest
{
protected:
    /// The canvas scales with the screen from the game's 1080 x 1920 reference, expanding.
    engine::CanvasScaler& ScaleCanvas()
    {
        auto& scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution(Vector2(1080.0f, 1920.0f));
        // Expand takes the smaller of the width and height ratios, so the canvas does not get
        // smaller than the reference in either direction. A 2160 x 3840 screen gives 2 on both
        // axes and a canvas of 1080 x 1920 units.
        scaler.SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
        return scaler;
    }

    /// An inactive stretched node under the canvas that records its safe-area notices.
    SafeArea& MakeSafeArea()
    {
        GameObject& node = GameObject::Create("Safe", &canvas->transform());
        node.SetActive(false);
        auto& rect = engine::RectTransform::Of(node);
        rect.SetAnchorMin(Vector2(0.0f, 0.0f));
        rect.SetAnchorMax(Vector2(1.0f, 1.0f));
        rect.SetSizeDelta(Vector2::zero);
        auto& area = node.AddComponent<SafeArea>();
        // Connected while the node is still inactive, so the notice for the first safe area is
        // counted too.
        connection = area.OnSafeAreaChanged.Connect([this](Vector2 min, Vector2 max) {
            notices.push_back({min, max});
        });
        return area;
    }

    std::vector<std::pair<Vector2, Vector2>> notices;
    engine::Connection connection;
};

TEST_F(LayoutTest, SafeAreaStretchesItsRectangleOverTheScreensSafeArea)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        Rect safe;
        bool scaled;
        Vector2 min;
        Vector2 max;
    };
    // The expected anchors are the safe rectangle's edges divided by the screen size. In landscape
    // the left edge is 90 / 2400 = 0.0375 and the right edge (90 + 2220) / 2400 = 0.9625. In the
    // scaled row both values are screen pixels, so the canvas factor of 2 cancels out and the top
    // is (100 + 3640) / 3840.
    const Case cases[] = {
        {"no cut-outs", 1080, 1920, Rect(0, 0, 1080, 1920), false, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"a notch at the top",
         1080,
         1920,
         Rect(0, 0, 1080, 1840),
         false,
         {0.0f, 0.0f},
         {1.0f, 1840.0f / 1920.0f}},
        {"landscape, both sides",
         2400,
         1080,
         Rect(90, 0, 2220, 1080),
         false,
         {0.0375f, 0.0f},
         {0.9625f, 1.0f}},
        {"a scaled canvas",
         2160,
         3840,
         Rect(0, 100, 2160, 3640),
         true,
         {0.0f, 100.0f / 3840.0f},
         {1.0f, 3740.0f / 3840.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The list belongs to the fixture object and survives TearDown and SetUp. Left alone, the
        // rows would add up and the check for a single notice would fail from the second row on.
        notices.clear();
        if (c.scaled)
            ScaleCanvas();
        // Size and safe area are both set before activation, so the first pass already sees the
        // final screen.
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeArea(c.safe);
        SafeArea& area = MakeSafeArea();
        area.gameObject().SetActive(true);
        Frames(2);

        auto& rect = engine::RectTransform::Of(area.gameObject());
        EXPECT_TRUE(Near(rect.anchorMin(), c.min, 1e-5f));
        EXPECT_TRUE(Near(rect.anchorMax(), c.max, 1e-5f));
        EXPECT_TRUE(Near(rect.offsetMin(), Vector2::zero) && Near(rect.offsetMax(), Vector2::zero));
        ASSERT_EQ(notices.size(), 1u) << "once, though its size changed with the anchors";
        EXPECT_TRUE(Near(notices[0].first, c.min, 1e-5f) && Near(notices[0].second, c.max, 1e-5f));
        EXPECT_EQ(area.lastSafeArea, c.safe);
    }
}

TEST_F(LayoutTest, SafeAreaFollowsARotationAndIgnoresSizeChangesThatKeepTheSafeArea)
{
    Screen::SetSafeArea(Rect(0, 0, 1080, 1840));
    SafeArea& area = MakeSafeArea();
    area.gameObject().SetActive(true);
    Frames(2);
    ASSERT_EQ(notices.size(), 1u);

    // The rotation swaps the screen's sides and moves the cut-outs to the left and right. The safe
    // area's right edge is then 80 + 1760 = 1840 of 1920 pixels.
    Screen::SetSize(1920, 1080);
    Screen::SetSafeArea(Rect(80, 0, 1760, 1080));
    Frames(2);
    ASSERT_EQ(notices.size(), 2u);
    auto& rect = engine::RectTransform::Of(area.gameObject());
    EXPECT_TRUE(Near(rect.anchorMin(), Vector2(80.0f / 1920.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(rect.anchorMax(), Vector2(1840.0f / 1920.0f, 1.0f), 1e-5f));

    Screen::SetSafeArea(Rect(0, 0, 1920, 1080));
    Frames(3);
    EXPECT_EQ(notices.size(), 2u) << "a new safe area waits for the engine's size notice";
    Screen::SetSize(1920, 1080); // same size, full safe area again: nothing to report
    Frames(3);
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(LayoutTest, IconsFitterSizesTheCellsToFillOneRowAtTheEndOfTheFrame)
{
    GameObject& node = GameObject::Create("Grid", &canvas->transform());
    node.SetActive(false);
    engine::RectTransform::Of(node).SetSizeDelta(Vector2(1000.0f, 800.0f));
    auto& grid = node.AddComponent<engine::GridLayoutGroup>();
    engine::RectOffset padding;
    padding.left = 20;
    grid.SetPadding(padding);
    grid.SetSpacing(Vector2(10.0f, 10.0f));
    auto& fitter = node.AddComponent<SkinsIconsFitter>();
    node.SetActive(true);
    const Vector2 authored = grid.cellSize();
    EXPECT_EQ(fitter.CellSize(), authored) << "waits for the end of the frame";
    Frames(1);
    // Four cells of 237.5, three gaps of 10 and the left padding of 20 fill the width: 950 + 30 +
    // 20 = 1000. The expected height is 1.5 times the cell width, not a share of the 800 units
    // available.
    EXPECT_TRUE(Near(fitter.CellSize(), Vector2(237.5f, 356.25f)));

    // A count of zero would leave nothing to divide the width by. The fitter has to keep its last
    // cell size and log a single warning instead.
    fitter.countInRow = 0;
    fitter.Fit();
    Frames(1);
    EXPECT_TRUE(Near(fitter.CellSize(), Vector2(237.5f, 356.25f))) << "no row of zero icons";
    EXPECT_EQ(log->Count(engine::LogType::Warning), 1u);
}

// Inherits ScaleCanvas, which the design-fit tests need. The aspect-shrink tests leave it out, so
// that mode has to work on a canvas without a scaler.
class DesignResolutionScalerTest : public LayoutTest
{
protected:
    /// A block under a parent of `parentSize` canvas units, inactive so its data can be set.
    DesignResolutionScaler& MakeBlock(Vector2 parentSize, Vector3 authoredScale = Vector3::one)
    {
        GameObject& parent = GameObject::Create("Panel", &canvas->transform());
        engine::RectTransform::Of(parent).SetSizeDelta(parentSize);
        GameObject& block = GameObject::Create("Block", &parent.transform());
        block.SetActive(false);
        // Aspect shrink replaces this size with one that covers the parent, so 300 x 200 has no
        // part in the values expected there.
        engine::RectTransform::Of(block).SetSizeDelta(Vector2(300.0f, 200.0f));
        block.transform().SetLocalScale(authoredScale);
        return block.AddComponent<DesignResolutionScaler>();
    }

    static Vector3 ScaleOf(const DesignResolutionScaler& scaler) { return scaler.transform().localScale(); }
};

TEST_F(DesignResolutionScalerTest, DesignFitShrinksTheAuthoredScaleAndNeverGrowsIt)
{
    struct Case
    {
        const char* name;
        Vector2 parent;
        Vector3 authored;
        Vector3 expected;
    };
    // The factor fits a target of 886 x 1920, the one the failure test uses. Expand turns that
    // target into a canvas of 1080 x 2340.4 units (1920 x 1080 / 886). The parent has 886 / 1080 =
    // 0.820 of its width and 1600 / 2340.4 = 0.6836 of its height, and the smaller ratio wins. It
    // multiplies the authored x and y, as in 2 x 0.683642 = 1.367284, and leaves z alone. The
    // larger parent gives ratios above 1, which are held at 1.
    const Case cases[] = {
        {"a shorter screen", {886.0f, 1600.0f}, {1.0f, 1.0f, 1.0f}, {0.683642f, 0.683642f, 1.0f}},
        {"the authored scale is kept", {886.0f, 1600.0f}, {2.0f, 2.0f, 3.0f}, {1.367284f, 1.367284f, 3.0f}},
        {"a zero axis counts as 1", {886.0f, 1600.0f}, {0.0f, 1.0f, 1.0f}, {0.683642f, 0.683642f, 1.0f}},
        {"a larger parent", {2000.0f, 4000.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ScaleCanvas();
        DesignResolutionScaler& scaler = MakeBlock(c.parent, c.authored);
        scaler.gameObject().SetActive(true);
        // Checked before a frame has run and again after one. A later pass that multiplied the
        // current scale instead of the authored one would show up as 0.467 in the first row.
        EXPECT_TRUE(Near(ScaleOf(scaler), c.expected, 1e-4f)) << "applied when enabled";
        Frames(1);
        EXPECT_TRUE(Near(ScaleOf(scaler), c.expected, 1e-4f));
        EXPECT_TRUE(scaler.lastValidationError().empty());

        scaler.SetEnabled(false);
        // Only the zero-axis row takes the second branch: its (0, 1, 1) is handed back as (1, 1,
        // 1), because the zero was counted as 1 when the scale was taken over.
        const Vector3 authored = c.authored.x > 0.0f ? c.authored : Vector3::one;
        EXPECT_TRUE(Near(ScaleOf(scaler), authored)) << "handed back as authored";
        EXPECT_FALSE(scaler.isDriving());
    }
}

TEST_F(DesignResolutionScalerTest, AspectShrinkScalesLinearlyOverTheRangeAndStillCoversTheParent)
{
    struct Case
    {
        Vector2 parent;
        float start;
        float end;
        float scale;
    };
    // The aspect is width over height. 0.625 lies halfway between 0.5 and 0.75, so the scale is
    // halfway between 1 and 0.8. Aspects outside the range are held at its ends: 0.4 gives 1 and
    // 1.0 gives 0.8. The last row has an empty range, start equal to end, which must mean no
    // shrink rather than a division by zero.
    const Case cases[] = {
        {{500.0f, 1000.0f}, 0.5f, 0.75f, 1.0f},  {{400.0f, 1000.0f}, 0.5f, 0.75f, 1.0f},
        {{625.0f, 1000.0f}, 0.5f, 0.75f, 0.9f},  {{750.0f, 1000.0f}, 0.5f, 0.75f, 0.8f},
        {{1000.0f, 1000.0f}, 0.5f, 0.75f, 0.8f}, {{1000.0f, 1000.0f}, 0.6f, 0.6f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.parent.x << " x " << c.parent.y << ", range " << c.start << ".." << c.end);
        TearDown();
        SetUp();
        DesignResolutionScaler& scaler = MakeBlock(c.parent);
        scaler._scalingMode = ScalingMode::AspectRangeShrink;
        scaler._shrinkStartAspect = c.start;
        scaler._shrinkEndAspect = c.end;
        scaler.gameObject().SetActive(true);
        Frames(1);
        EXPECT_TRUE(Near(ScaleOf(scaler), Vector3(c.scale, c.scale, 1.0f), 1e-5f));
        // The rectangle grows by the inverse of the scale. At 0.9 a parent of 625 x 1000 needs
        // about 694.4 x 1111.1 units.
        auto& rect = engine::RectTransform::Of(scaler.gameObject());
        // Scaled by s about its centre, it covers its parent exactly.
        EXPECT_TRUE(Near(rect.rect().size() * c.scale, c.parent, 1e-2f));
        EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2::zero));

        // Deactivating leaves the block at scale 1 and stretched over its parent, not at the 300 x
        // 200 it was built with.
        scaler.gameObject().SetActive(false);
        EXPECT_TRUE(Near(ScaleOf(scaler), Vector3::one));
        EXPECT_TRUE(Near(rect.anchorMin(), Vector2(0.0f, 0.0f)) &&
                    Near(rect.anchorMax(), Vector2(1.0f, 1.0f)));
        EXPECT_TRUE(Near(rect.sizeDelta(), Vector2::zero));
    }
}

TEST_F(DesignResolutionScalerTest, AspectShrinkFollowsItsParentsSizeChanges)
{
    DesignResolutionScaler& scaler = MakeBlock(Vector2(500.0f, 1000.0f));
    // The range is not set here, so the defaults decide: an aspect of 0.5 has to give 1 and an
    // aspect of 0.75 has to give 0.8.
    scaler._scalingMode = ScalingMode::AspectRangeShrink;
    scaler.gameObject().SetActive(true);
    Frames(1);
    EXPECT_NEAR(ScaleOf(scaler).x, 1.0f, 1e-5f);

    // Rotated to a wider screen: the parent widens, the block's size notice re-applies.
    engine::RectTransform::Of(scaler.transform().parent()->gameObject())
        .SetSizeDelta(Vector2(750.0f, 1000.0f));
    Frames(2);
    EXPECT_NEAR(ScaleOf(scaler).x, 0.8f, 1e-5f);
}

TEST_F(DesignResolutionScalerTest, AFailureLeavesTheBlockAloneAndIsLoggedOnceAtTheFirstFrame)
{
    struct Case
    {
        const char* name;
        bool scaler;
        bool expand;
        Vector2 target;
        const char* failure;
    };
    // Each row breaks one requirement. The expand flag has no effect in the row without a scaler,
    // because ScaleCanvas is not called there.
    const Case cases[] = {
        {"no scaler", false, true, {886.0f, 1920.0f}, DesignResolutionScaler::kNoCanvasScaler},
        {"another match mode", true, false, {886.0f, 1920.0f}, DesignResolutionScaler::kNotExpand},
        {"a zero target", true, true, {0.0f, 1920.0f}, DesignResolutionScaler::kTargetNotPositive},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.scaler)
            ScaleCanvas().SetScreenMatchMode(c.expand
                                                 ? engine::CanvasScaler::ScreenMatchMode::Expand
                                                 : engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        // An authored scale other than 1 shows that a failed pass writes nothing, since both a
        // reset to 1 and an applied fit would be noticed.
        DesignResolutionScaler& scaler = MakeBlock(Vector2(886.0f, 1600.0f), Vector3(1.5f, 1.5f, 1.0f));
        scaler._designTargetResolution = c.target;
        scaler.gameObject().SetActive(true);
        EXPECT_EQ(log->Count(engine::LogType::Error), 0u) << "the enable pass does not report";
        // Running three frames also shows that the same failure is not logged again on each frame.
        Frames(3);
        EXPECT_TRUE(Near(ScaleOf(scaler), Vector3(1.5f, 1.5f, 1.0f))) << "left as it was";
        EXPECT_EQ(scaler.lastValidationError(), c.failure);
        EXPECT_EQ(log->Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(
            log->Contains(engine::LogType::Error, std::string("[DesignResolutionScaler] ") + c.failure));

        scaler.gameObject().SetActive(false);
        scaler.gameObject().SetActive(true);
        Frames(2);
        EXPECT_EQ(log->Count(engine::LogType::Error), 1u) << "once per distinct failure";
    }
}

}
}
