/*
 * Checks that a world-space canvas follows the usual UI rules for layout and drawing, yet takes
 * its size and place from its Transform and not from the screen. The fixture adds a scaled, turned
 * board beside the screen-space canvas that the base fixture supplies, so both kinds can be
 * compared in one scene. Expected values live in two spaces: rects, clips and plane corners are in
 * the board's own units, world corners in world units, with the Transform or canvasToWorld linking
 * them. The last test builds its draw lists before it moves the board for the pointer checks,
 * because the rects and corners are compared at the first pose.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestFixture.h"
#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::NearEach;

/// A world-space canvas "Board": 400 × 200 units around its centre, a hundredth of a unit each,
/// at (10, 2, 5) turned a quarter about the up axis, so it faces along -x.
class CanvasTest : public tests::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        GameObject& node = GameObject::Create("Board");
        board = &node.AddComponent<Canvas>();
        board->SetRenderMode(RenderMode::WorldSpace);
        boardRect = &RectTransform::Of(node);
        // In canvas units; the 0.01 scale set below makes the board 4 by 2 in the world.
        boardRect->SetSizeDelta(Vector2(400, 200));
        node.transform().SetLocalPosition(Vector3(10, 2, 5));
        node.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        node.transform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    }

    Canvas* board = nullptr;
    RectTransform* boardRect = nullptr;
};

TEST_F(CanvasTest, WorldSpaceCanvasLivesInItsTransformsSpaceWhateverTheScreen)
{
    EXPECT_EQ(board->renderMode(), RenderMode::WorldSpace);
    EXPECT_TRUE(board->isRootCanvas());
    EXPECT_EQ(boardRect->rect(), Rect(-200, -100, 400, 200));

    // The corners are the Transform's points: a quarter turn about up takes +x to -z.
    std::array<Vector3, 4> corners;
    // Index 0 is bottom-left and 2 is top-right. The local corner (-200, -100) scales to (-2, -1),
    // the turn sends -2 along x to +2 along z, and adding (10, 2, 5) gives (10, 1, 7).
    boardRect->GetWorldCorners(corners);
    EXPECT_TRUE(NearEach(corners[0], Vector3(10, 1, 7))) << "bottom-left";
    EXPECT_TRUE(NearEach(corners[2], Vector3(10, 3, 3))) << "top-right";

    // A child inset by 10 on every side, as anywhere else.
    GameObject& panel = GameObject::Create("Panel", &board->transform());
    RectTransform& panelRect = RectTransform::Of(panel);
    panelRect.SetAnchorMin(Vector2::zero);
    panelRect.SetAnchorMax(Vector2::one);
    // With the anchors stretched over the whole board, the offsets alone set the size: 400 - 20 =
    // 380 wide and 200 - 20 = 180 high.
    panelRect.SetOffsetMin(Vector2(10, 10));
    panelRect.SetOffsetMax(Vector2(-10, -10));
    EXPECT_EQ(panelRect.rect(), Rect(-190, -90, 380, 180));
    panelRect.GetWorldCorners(corners);
    EXPECT_TRUE(NearEach(corners[0], board->transform().TransformPoint(Vector3(-190, -90, 0))))
        << "panel bottom-left";
    EXPECT_TRUE(NearEach(corners[2], board->transform().TransformPoint(Vector3(190, 90, 0))))
        << "panel top-right";
    // Its plane is the board's own units.
    panelRect.GetCanvasPlaneCorners(corners);
    EXPECT_TRUE(NearEach(corners[0], Vector3(-190, -90, 0))) << "plane bottom-left";

    // The screen and the scale factor do not reach it.
    Screen::SetSize(720, 1280);
    board->SetScaleFactor(3);
    EXPECT_EQ(boardRect->rect(), Rect(-200, -100, 400, 200));
    EXPECT_EQ(panelRect.rect(), Rect(-190, -90, 380, 180));

    // The layout pass runs for it too.
    auto& list = panel.AddComponent<VerticalLayoutGroup>();
    // With height control and expansion off, each item keeps its own height of 60, so the rows can
    // be worked out from the sizes set below.
    list.SetChildControlHeight(false);
    list.SetChildForceExpandHeight(false);
    std::vector<RectTransform*> items;
    for (const char* name : {"A", "B"})
    {
        items.push_back(&RectTransform::Of(GameObject::Create(name, &panel.transform())));
        items.back()->SetSizeDelta(Vector2(50, 60));
    }
    Canvas::ForceUpdateCanvases();
    const RectTransform& second = *items[1];
    // The panel's top edge is at 90, so A fills 90 down to 30 and B fills 30 down to -30. The
    // width is the panel's 380 and not the 50 set above, because only the height was taken out of
    // the group's control.
    EXPECT_EQ(DrawOrder::CanvasPlaneBounds(second), Rect(-190, -30, 380, 60));
}

TEST_F(CanvasTest, NestedCanvasReportsItsRootsModeAndTheInspectorNamesIt)
{
    GameObject& inner = GameObject::Create("Inner", &board->transform());
    Canvas& nested = inner.AddComponent<Canvas>();
    // A nested canvas answers renderMode() with its root's mode, while renderModeSet() gives its
    // own setting, which this test leaves as created.
    EXPECT_EQ(nested.renderMode(), RenderMode::WorldSpace);
    EXPECT_EQ(nested.renderModeSet(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceOverlay);

    // The search text depends on key order and spacing, so a change to the dump's format shows up
    // here. Ending it with isRootCanvas true ties the match to the board and not to Inner.
    const std::string json = UiInspector::Dump(board->gameObject(), -1);
    EXPECT_NE(
        json.find(
            "{\"type\":\"Canvas\",\"enabled\":true,\"renderMode\":\"WorldSpace\",\"isRootCanvas\":true"),
        std::string::npos)
        << json;
}

TEST_F(CanvasTest, WorldSpaceCanvasIsDrawnInItsOwnPlaneAndTakesNoPointerInput)
{
    board->gameObject().AddComponent<Image>().SetSprite("board");
    GameObject& clip = GameObject::Create("Clip", &board->transform());
    RectTransform::Of(clip).SetSizeDelta(Vector2(100, 100));
    clip.AddComponent<RectMask2D>();
    GameObject& view = GameObject::Create("View", &clip.transform());
    // Wider than the clip (300 against 100) but less high (50 against 100), so a rect that had
    // been cut to the clip would not pass for the whole one.
    RectTransform::Of(view).SetSizeDelta(Vector2(300, 50));
    view.AddComponent<RawImage>().SetTexture("CameraRT");

    // A screen-space image drawn at the same time, to show the lists apart.
    Box("Hud", canvas->transform(), Rect(0, 0, 100, 100)).AddComponent<Image>();
    const auto names = [](const DrawList& l) {
        std::vector<std::string> out;
        for (const DrawList::Item& item : l.items)
            out.push_back(item.source->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(DrawList::BuildAll()), (std::vector<std::string>{"Hud"}));

    const std::vector<DrawList> lists = DrawList::BuildWorldSpace();
    ASSERT_EQ(lists.size(), 1u);
    const DrawList& list = lists[0];
    EXPECT_TRUE(list.worldSpace);
    EXPECT_EQ(list.canvas.TryGet(), board);
    // Clip has no entry, since a mask draws nothing itself. The parent comes before its
    // descendant, which paints View over Board. This is an ASSERT because the items are indexed
    // below.
    ASSERT_EQ(names(list), (std::vector<std::string>{"Board", "View"}));
    EXPECT_EQ(list.items[0].sprite, "board");
    EXPECT_EQ(list.items[0].rect, Rect(-200, -100, 400, 200));
    const DrawList::Item& raw = list.items[1];
    EXPECT_EQ(raw.kind, DrawList::Kind::RawImage);
    EXPECT_EQ(raw.texture, "CameraRT");
    // The item keeps its full rect; the cut travels separately in clip.
    EXPECT_EQ(raw.rect, Rect(-150, -25, 300, 50));
    ASSERT_TRUE(raw.clip.has_value());
    EXPECT_EQ(*raw.clip, Rect(-50, -50, 100, 100)); // in plane units, not world
    const Vector3 corner =
        list.canvasToWorld.MultiplyPoint3x4(Vector3(raw.corners[0].x, raw.corners[0].y, 0));
    std::array<Vector3, 4> corners;
    RectTransform::Of(view).GetWorldCorners(corners);
    EXPECT_TRUE(NearEach(corner, corners[0])) << "plane to world";

    // Facing the screen head-on, at the screen's centre, it would cover the point; it is not hit.
    board->transform().SetLocalRotation(Quaternion::identity);
    board->transform().SetLocalScale(Vector3::one);
    board->transform().SetLocalPosition(Vector3(540, 960, 0));
    // At scale one the board spans 340 to 740 across and 860 to 1060 up, around this point. Hud
    // ends at 100, so no other graphic could account for a hit here.
    const Vector2 centre(540, 960);
    EXPECT_FALSE(EventSystem::Raycast(centre).has_value());
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*boardRect, centre).has_value());
    EXPECT_FALSE(board->gameObject().GetComponent<Image>()->Raycast(centre));
}

}
}
