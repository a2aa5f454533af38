/*
 * Checks how rects get their place and size: from anchors, offsets and the canvas scaler, and from
 * layout groups, fitters and layout elements. Anchor results can be read as soon as a setter
 * returns. Layout components work in a pass, so those tests first force a rebuild or run a frame
 * and then read the children. Most positions are compared through world corners, which are screen
 * pixels, while rect() gives canvas units; the two agree only where the scale factor is 1. The
 * vertical list tests share a fixture built on top of the general one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class LayoutTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GameObject& root = GameObject::Create("Canvas");
        canvas = &root.AddComponent<Canvas>();
        scaler = &root.AddComponent<CanvasScaler>();
        // Makes the scale factor the screen size relative to 1080 x 1920, so a screen of that size
        // gives scale 1 and pixels equal canvas units.
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(Vector2(1080.0f, 1920.0f));
    }

    // Nodes start out with centred anchors and a size of 100 x 100, and several tests rely on
    // those defaults.
    RectTransform& Node(const char* name, RectTransform& parent)
    {
        GameObject& object = GameObject::Create(name, &parent.transform());
        return RectTransform::Of(object);
    }

    RectTransform& Node(const char* name) { return Node(name, canvas->rectTransform()); }

    // Corners run from the bottom left through the top left to the top right: 0, 1 and 2 are the
    // indices used below.
    static std::array<Vector3, 4> Corners(const RectTransform& rect)
    {
        std::array<Vector3, 4> corners;
        rect.GetWorldCorners(corners);
        return corners;
    }

    /// A fixed-height list item: its LayoutElement gives the preferred height.
    RectTransform& Item(RectTransform& list, float height)
    {
        RectTransform& item = Node("Item", list);
        item.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(height);
        return item;
    }

    /// Distance from the top of `outer` to the top of `inner`, in pixels.
    static float TopInset(const RectTransform& outer, const RectTransform& inner)
    {
        // World y grows upwards, so the inset is positive when the inner rect's top lies below the
        // outer one's.
        return Corners(outer)[1].y - Corners(inner)[1].y;
    }

    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

// Compares two opposite corners, which fix a rect completely as long as it is not rotated.
void ExpectCorners(const std::array<Vector3, 4>& corners, Vector2 bottomLeft, Vector2 topRight)
{
    EXPECT_NEAR(corners[0].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, topRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, topRight.y, 1e-3f);
}

TEST_F(LayoutTest, AnchoredAndStretchedRectsFollowTheScreenThroughTheScaler)
{
    RectTransform& badge = Node("Badge");
    // The anchors are at the centre, so on 1080 x 1920 the badge's middle is (540 + 10, 960 + 20)
    // and its lower left corner (550 - 100, 980 - 50) = (450, 930). At scale 0.5 position and size
    // halve too: (275 - 50, 490 - 25) = (225, 465).
    badge.SetSizeDelta(Vector2(200.0f, 100.0f));
    badge.SetAnchoredPosition(Vector2(10.0f, 20.0f));

    RectTransform& panel = Node("Panel");
    panel.SetAnchorMin(Vector2::zero);
    panel.SetAnchorMax(Vector2::one);
    panel.SetOffsetMin(Vector2(10.0f, 20.0f));
    // With anchors on the parent's corners the offsets are margins, and the upper ones are
    // negative to point inwards: the right edge is 1080 - 30 = 1050, the top 1920 - 40 = 1880.
    panel.SetOffsetMax(Vector2(-30.0f, -40.0f));

    RectTransform& bar = Node("TopBar");
    bar.SetAnchorMin(Vector2(0.0f, 1.0f));
    bar.SetAnchorMax(Vector2(1.0f, 1.0f));
    bar.SetPivot(Vector2(0.5f, 1.0f));
    // Across the stretched axis a size of 0 means exactly the parent's width. The pivot on the top
    // edge makes the 150 hang down from it: 1920 - 150 = 1770.
    bar.SetSizeDelta(Vector2(0.0f, 150.0f));

    struct Case
    {
        int width;
        int height;
        float scale;
        Vector2 badgeMin, badgeMax, panelMin, panelMax, barMin, barMax;
    };
    // The third screen is taller but no wider, and the scale stays 1: without a match setting the
    // scaler follows the width alone.
    const Case cases[] = {
        {1080, 1920, 1.0f, {450, 930}, {650, 1030}, {10, 20}, {1050, 1880}, {0, 1770}, {1080, 1920}},
        {540, 960, 0.5f, {225, 465}, {325, 515}, {5, 10}, {525, 940}, {0, 885}, {540, 960}},
        {1080, 2400, 1.0f, {450, 1170}, {650, 1270}, {10, 20}, {1050, 2360}, {0, 2250}, {1080, 2400}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        ExpectCorners(Corners(badge), c.badgeMin, c.badgeMax);
        ExpectCorners(Corners(panel), c.panelMin, c.panelMax);
        ExpectCorners(Corners(bar), c.barMin, c.barMax);
        // Sizes in canvas units do not depend on the scale factor.
        EXPECT_NEAR(panel.rect().width, c.width / c.scale - 40.0f, 1e-3f);
    }
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightInLogSpaceOrExpandsOrShrinks)
{
    Screen::SetSize(2160, 960); // twice the reference width, half its height
    struct Case
    {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // The ratios are 2 for width and 0.5 for height. Match 0.5 averages their logarithms, +1 and
    // -1 in base 2, to 0 and so gives scale 1, where a plain average would give 1.25. Expand takes
    // the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5f},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 0.5f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " match " << c.match);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // The canvas is resized to the screen divided by the scale, so that scaled up again it
        // fills the screen: at 0.5 it measures 4320 x 1920 units.
        const Rect root = canvas->rectTransform().rect();
        EXPECT_NEAR(root.width, 2160.0f / c.scale, 1e-2f);
        EXPECT_NEAR(root.height, 960.0f / c.scale, 1e-2f);
    }
}

TEST_F(LayoutTest, OffsetEditsMoveOneCornerAndSizeEditsKeepTheAnchors)
{
    RectTransform& rect = Node("Box");
    // An off-centre pivot and separated anchors make each edit correct position and size together;
    // with centred defaults some mistakes would cancel out.
    rect.SetPivot(Vector2(0.25f, 0.75f));
    rect.SetAnchorMin(Vector2(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2(0.3f, 0.4f));
    rect.SetAnchoredPosition(Vector2(7.0f, -3.0f));
    const auto before = Corners(rect);

    // The lower left corner moves by (-12, 8) while the upper right stays, so the rect gets 12
    // wider and 8 lower, and the anchored position shifts by the pivot's share.
    rect.SetOffsetMin(rect.offsetMin() + Vector2(-12.0f, 8.0f));
    auto after = Corners(rect);
    EXPECT_NEAR(after[0].x, before[0].x - 12.0f, 1e-3f);
    EXPECT_NEAR(after[0].y, before[0].y + 8.0f, 1e-3f);
    EXPECT_NEAR(after[2].x, before[2].x, 1e-3f);
    EXPECT_NEAR(after[2].y, before[2].y, 1e-3f);

    rect.SetOffsetMax(Vector2(5.0f, 6.0f));
    EXPECT_EQ(rect.offsetMax(), Vector2(5.0f, 6.0f));
    // Now the other corner moved, and the lower left must still be where the previous edit put it.
    EXPECT_NEAR(Corners(rect)[0].x, after[0].x, 1e-3f);

    // The argument is the final width, not the size delta. The anchors already span 0.2 of the
    // 1080-wide canvas, which is 216, so the delta has to become 105.
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 321.0f);
    EXPECT_NEAR(rect.rect().width, 321.0f, 1e-3f);
    EXPECT_EQ(rect.anchorMin(), Vector2(0.1f, 0.2f));

    rect.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 40.0f, 90.0f);
    EXPECT_NEAR(TopInset(canvas->rectTransform(), rect), 40.0f, 1e-3f);
    EXPECT_NEAR(rect.rect().height, 90.0f, 1e-3f);
}

TEST_F(LayoutTest, ScreenPointsMapIntoRotatedAndScaledRects)
{
    Screen::SetSize(1080, 1920);
    RectTransform& bar = Node("Bar");
    // Scaled by 2 along its length and turned by 90 degrees, the bar reaches 200 px above and
    // below the centre but only 25 px to each side. That puts 190 up inside, and 210 up and 40
    // across outside.
    bar.SetSizeDelta(Vector2(200.0f, 50.0f));
    bar.transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    bar.transform().SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));
    const Vector2 centre(540.0f, 960.0f);

    // Turned a quarter counter-clockwise: its long side now runs up the screen, 400 px tall.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(bar, centre + Vector2(0.0f, 190.0f)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(bar, centre + Vector2(0.0f, 210.0f)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(bar, centre + Vector2(40.0f, 0.0f)));

    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(bar, centre + Vector2(-10.0f, 100.0f));
    // Undoing the quarter turn takes (-10, 100) to (100, 10), and undoing the scale of 2 on x
    // gives (50, 10).
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 50.0f, 1e-3f);
    EXPECT_NEAR(local->y, 10.0f, 1e-3f);

    // The way back must land on the same screen point, so the two conversions are checked against
    // each other.
    const Vector3 back = bar.TransformPoint(Vector3(local->x, local->y, 0.0f));
    EXPECT_NEAR(back.x, centre.x - 10.0f, 1e-3f);
    EXPECT_NEAR(back.y, centre.y + 100.0f, 1e-3f);

    // Edge-on to the view there is no answer.
    bar.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // The view direction now lies in the rect's plane and meets it at no single point, so the
    // result is empty instead of a division by nearly zero.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(bar, centre).has_value());
}

TEST_F(LayoutTest, SettingAWorldPositionMovesThePivotThroughTheAnchoredPosition)
{
    // A scaled (2x on a 2160 x 3840 screen), turned and stretched parent: the anchored
    // position must absorb all of it.
    Screen::SetSize(2160, 3840);
    RectTransform& panel = Node("Panel");
    panel.SetAnchorMin(Vector2(0.0f, 0.0f));
    panel.SetAnchorMax(Vector2(1.0f, 0.5f));
    // On stretched anchors this is 100 units narrower than the parent, not a negative width.
    panel.SetSizeDelta(Vector2(-100.0f, 0.0f));
    panel.transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
    RectTransform& icon = Node("Icon", panel);
    icon.SetAnchorMin(Vector2(0.2f, 0.7f));
    icon.SetAnchorMax(Vector2(0.2f, 0.7f));
    icon.SetPivot(Vector2(0.0f, 1.0f));
    icon.transform().SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));

    const Vector3 target(700.0f, 1234.0f, 0.0f);
    // The target is where the pivot must end up, here the icon's upper left corner. Scale factor,
    // rotation and anchors all have to be undone to find the anchored position that gives it.
    icon.SetPosition(target);
    EXPECT_NEAR(icon.position().x, target.x, 1e-2f);
    EXPECT_NEAR(icon.position().y, target.y, 1e-2f);
    EXPECT_EQ(icon.anchorMin(), Vector2(0.2f, 0.7f)) << "anchors stay";
    EXPECT_EQ(icon.sizeDelta(), Vector2(100.0f, 100.0f)) << "size stays";

    // A node under a plain Transform is placed from that Transform's origin.
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition(Vector3(10.0f, 20.0f, 0.0f));
    RectTransform& loose = Node("Loose", RectTransform::Of(GameObject::Create("Inner", &holder.transform())));
    loose.SetPosition(Vector3(15.0f, 25.0f, 3.0f));
    // The parent chain has no canvas here, so no scaling comes in and all three coordinates, z
    // included, must come back exactly.
    EXPECT_EQ(loose.position(), Vector3(15.0f, 25.0f, 3.0f));
}

// Holds a list with three fixed-height items. Its group stacks the children and its fitter then
// sets the list's own height from the group's preferred height.
class VerticalListTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        list = &Node("List");
        list->SetAnchorMin(Vector2(0.0f, 1.0f));
        list->SetAnchorMax(Vector2(0.0f, 1.0f));
        // With anchors and pivot at the top left, a change of height moves the bottom edge and
        // leaves the top in place.
        list->SetPivot(Vector2(0.0f, 1.0f));
        list->SetSizeDelta(Vector2(400.0f, 100.0f));
        group = &list->gameObject().AddComponent<VerticalLayoutGroup>();
        // The order is left, right, top, bottom, as the expected positions show: items start 10 in
        // and 30 down.
        group->SetPadding(RectOffset{10, 20, 30, 40});
        group->SetSpacing(5.0f);
        // Keeps the items at their preferred heights instead of stretching them over spare room.
        group->SetChildForceExpandHeight(false);
        list->gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        // Creation order is sibling order, which is also the order of stacking from the top.
        items = {&Item(*list, 50.0f), &Item(*list, 60.0f), &Item(*list, 70.0f)};
    }

    RectTransform* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> items;
};

TEST_F(VerticalListTest, StacksChildrenWithPaddingAndSpacingAndFitsTheContentHeight)
{
    // Runs the layout at once; without it the list would keep its initial height of 100 until the
    // next pass.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);

    EXPECT_FLOAT_EQ(list->rect().height, 30.0f + 50.0f + 5.0f + 60.0f + 5.0f + 70.0f + 40.0f);
    // Each top is the one before plus its height and the spacing: 30, then 30 + 50 + 5 = 85, then
    // 85 + 60 + 5 = 150.
    const float tops[] = {30.0f, 85.0f, 150.0f};
    const float heights[] = {50.0f, 60.0f, 70.0f};
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(TopInset(*list, *items[i]), tops[i], 1e-3f);
        EXPECT_NEAR(items[i]->rect().height, heights[i], 1e-3f);
        // The items ask for no width, so they fill the list's 400 less the side padding of 10 +
        // 20.
        EXPECT_NEAR(items[i]->rect().width, 370.0f, 1e-3f);
        EXPECT_NEAR(Corners(*items[i])[0].x - Corners(*list)[0].x, 10.0f, 1e-3f);
    }
}

TEST_F(VerticalListTest, IgnoredChildIsLeftAloneAndInactiveChildIsSkipped)
{
    RectTransform& badge = Node("Badge", *list);
    badge.gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    badge.SetAnchoredPosition(Vector2(123.0f, -45.0f));
    badge.SetSizeDelta(Vector2(33.0f, 44.0f));
    RectTransform& hidden = Item(*list, 80.0f);
    hidden.gameObject().SetActive(false);
    // Position values the layout would not produce, so they would be lost if the inactive item
    // were placed.
    hidden.SetAnchoredPosition(Vector2(1.0f, 2.0f));

    // An ordinary frame runs the layout pass, with no call to rebuild.
    Frames(1);

    // The same 260 as with three items: neither the badge nor the hidden item adds height or a
    // gap.
    EXPECT_FLOAT_EQ(list->rect().height, 260.0f);
    EXPECT_EQ(badge.anchoredPosition(), Vector2(123.0f, -45.0f));
    EXPECT_EQ(badge.sizeDelta(), Vector2(33.0f, 44.0f));
    // The group leaves even the anchors of an ignored child at their default.
    EXPECT_EQ(badge.anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(hidden.anchoredPosition(), Vector2(1.0f, 2.0f));
}

TEST_F(VerticalListTest, ShowingAChildGrowsTheListNextFrameAndRaisesSizeChangedOnce)
{
    RectTransform& hidden = Item(*list, 80.0f);
    hidden.gameObject().SetActive(false);
    std::vector<Vector2> sizes;
    Connection connection = list->sizeChanged().Connect([&](Vector2 size) { sizes.push_back(size); });
    // A second listener that throws must not break the pass or the frame; the exception turns into
    // a log entry.
    Connection failing =
        list->sizeChanged().Connect([](Vector2) { throw std::runtime_error("listener failed"); });
    LogRecorder log;

    Frames(1);
    EXPECT_TRUE(sizes.empty()); // the first pass only records the size

    hidden.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(list->rect().height, 260.0f); // controllers wait for the pass
    // The first frame resizes the list and raises the signal; the second finds nothing changed and
    // must add no notice.
    Frames(2);
    // 260 plus the new item's 80 and one more spacing of 5.
    EXPECT_FLOAT_EQ(list->rect().height, 345.0f);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], Vector2(400.0f, 345.0f));
    EXPECT_EQ(log.Count(LogType::Exception), 1u); // logged; the frames went on
    // The old content ended above the bottom padding, at 260 - 40 = 220, and the new item starts
    // one spacing further down.
    EXPECT_NEAR(TopInset(*list, hidden), 260.0f - 40.0f + 5.0f, 1e-3f);
}

TEST_F(LayoutTest, FitterSizesATextToItsEstimate)
{
    RectTransform& label = Node("Label");
    Text& text = label.gameObject().AddComponent<Text>();
    text.SetFontSize(20.0f);
    // Tags don't count, so both lines have five characters: 0.5 x 20 x 5 = 50 wide and 1.2 x 20 x
    // 2 = 48 high.
    text.SetText("<b>Hello</b>\nsnow!");
    auto& fitter = label.gameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    // Runs the pending layout without a frame and without naming the rect to rebuild.
    Canvas::ForceUpdateCanvases();

    EXPECT_FLOAT_EQ(label.rect().width, 0.5f * 20.0f * 5.0f);
    EXPECT_FLOAT_EQ(label.rect().height, 1.2f * 20.0f * 2.0f);
}

TEST_F(LayoutTest, RowSharesRoomByFlexibleWeightsAndShrinksTowardsMinSizes)
{
    RectTransform& row = Node("Row");
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    // Leaves the sharing of spare room to the flexible weights alone, so the cell with weight 0
    // stays at its preferred width.
    group.SetChildForceExpandWidth(false);
    std::vector<RectTransform*> cells;
    const float flexible[] = {0.0f, 1.0f, 2.0f};
    for (float weight : flexible)
    {
        RectTransform& cell = Node("Cell", row);
        auto& element = cell.gameObject().AddComponent<LayoutElement>();
        element.SetMinWidth(50.0f);
        element.SetPreferredWidth(100.0f);
        element.SetFlexibleWidth(weight);
        cells.push_back(&cell);
    }
    struct Case
    {
        float rowWidth;
        float widths[3];
    };
    // The min widths add up to 150 and the preferred ones to 300. At 240 the share is (240 - 150)
    // / (300 - 150) = 0.6, so each cell gets 50 + 0.6 x 50 = 80. At 100 the cells keep their 50
    // and stick out of the row. Weights matter only above 300.
    const Case cases[] = {
        {600.0f, {100.0f, 200.0f, 300.0f}}, // 300 left over, shared 0:1:2
        {240.0f, {80.0f, 80.0f, 80.0f}}, // 60 % of the way from min to preferred
        {100.0f, {50.0f, 50.0f, 50.0f}}, // never below the min sizes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rowWidth);
        row.SetSizeDelta(Vector2(c.rowWidth, 100.0f));
        LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        // There is no padding or spacing, so each cell must begin exactly where the one before it
        // ends.
        float left = Corners(row)[0].x;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(cells[static_cast<std::size_t>(i)]->rect().width, c.widths[i], 1e-3f);
            EXPECT_NEAR(Corners(*cells[static_cast<std::size_t>(i)])[0].x, left, 1e-3f);
            left += c.widths[i];
        }
    }
}

TEST_F(LayoutTest, GridPlacesCellsFromItsStartCornerAlongItsStartAxis)
{
    // Counted from the upper left of the grid whichever corner filling starts from, so one formula
    // gives the expected position in all cases.
    struct Cell
    {
        int column;
        int row;
    };
    struct Case
    {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        Cell cells[5];
    };
    // Five cells in three columns need two rows. From the upper right the first row runs through
    // columns 2, 1, 0 and the second leaves column 0 empty. From the lower left along the vertical
    // axis each column fills upwards, row 1 before row 0, and the last column has just its bottom
    // cell.
    const Case cases[] = {
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Vertical,
         {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}}},
    };
    RectTransform& gridRect = Node("Grid");
    gridRect.SetSizeDelta(Vector2(800.0f, 600.0f));
    auto& grid = gridRect.gameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize(Vector2(100.0f, 50.0f));
    grid.SetSpacing(Vector2(10.0f, 5.0f));
    grid.SetPadding(RectOffset{5, 0, 7, 0});
    // The 800 width has room for seven columns, so the fixed count decides here, not the width.
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 5; ++i)
        children.push_back(&Node("Cell", gridRect));

    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.corner));
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.axis);
        // Each case moves the same children again, so positions left by the previous case must be
        // fully replaced.
        LayoutRebuilder::ForceRebuildLayoutImmediate(gridRect);
        const Vector3 gridTopLeft = Corners(gridRect)[1];
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Vector3 topLeft = Corners(*children[i])[1];
            // One column step is a cell plus the spacing, 100 + 10, and one row step 50 + 5; the
            // first cell starts at the padding of 5 and 7.
            EXPECT_NEAR(topLeft.x - gridTopLeft.x, 5.0f + 110.0f * static_cast<float>(c.cells[i].column),
                        1e-3f);
            EXPECT_NEAR(gridTopLeft.y - topLeft.y, 7.0f + 55.0f * static_cast<float>(c.cells[i].row), 1e-3f);
            EXPECT_EQ(children[i]->rect().size(), Vector2(100.0f, 50.0f));
        }
    }
    // Top padding, two rows and the one gap between them make 112; the bottom padding is 0, and
    // the rect's own height of 600 plays no part.
    EXPECT_FLOAT_EQ(grid.preferredHeight(), 7.0f + 50.0f + 5.0f + 50.0f);
}

}
}
