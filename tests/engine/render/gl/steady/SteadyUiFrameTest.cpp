/*
 * Builds a small interface once, then repeats the draw-list and batching work of a frame and
 * checks that, once warm, it makes no counted allocation. BuildInterface creates the canvases; the
 * test's frame lambda turns them into draw lists and feeds each list to one UiBatcher. Lists,
 * roots and batcher live outside the lambda, since the check is about storage reused from frame to
 * frame. Item and vertex totals are checked afterwards, so a count of zero cannot come from frames
 * that drew nothing.
 */
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "bench/alloc/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/UiBatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ui/UiNodes.h"

namespace engine::tests
{
namespace
{

// The interface of a game screen: a HUD with a masked list, a popup layer sorted on top and a
// board in the world, each with boxes, texts and a raw image.
void BuildInterface()
{
    // The screen gets 13 items from here: Back, Score, four rows with a label each, Map, the
    // popup's box and Title, so 1 + 1 + 8 + 1 + 1 + 1.
    Canvas& hud = GameObject::Create("Hud").AddComponent<Canvas>();
    Transform& root = hud.transform();
    PlacedNode("Back", root, Rect(0, 0, 800, 600)).AddComponent<Image>().SetColor(Color(0, 0, 1, 1));
    Text& score = PlacedNode("Score", root, Rect(10, 540, 300, 50)).AddComponent<Text>();
    score.SetText("Distance travelled 1234 m\nBest distance 5678 m"); // past short-string storage
    GameObject& list = PlacedNode("List", root, Rect(100, 100, 200, 200));
    list.AddComponent<RectMask2D>();
    for (int row = 0; row < 4; ++row)
    {
        // Rows start at 0, 60, 120 and 180 and are 50 high, so the last one reaches 230, past the
        // 200 of the masked list, and still counts as an item.
        GameObject& item =
            PlacedNode("Row", list.transform(), Rect(0, 60.0f * static_cast<float>(row), 200, 50));
        item.AddComponent<Image>().SetSprite("row");
        PlacedNode("Label", item.transform(), Rect(0, 0, 200, 50))
            .AddComponent<Text>()
            .SetText("A row of text");
    }
    PlacedNode("Map", root, Rect(600, 400, 150, 150)).AddComponent<RawImage>().SetTexture("MinimapRT");
    GameObject& popup = PlacedNode("Popup", root, Rect(200, 150, 400, 300));
    Canvas& layer = popup.AddComponent<Canvas>();
    layer.SetOverrideSorting(true);
    layer.SetSortingOrder(5);
    popup.AddComponent<Image>();
    PlacedNode("Title", popup.transform(), Rect(0, 250, 400, 50)).AddComponent<Text>().SetText("Paused");

    Canvas& board = GameObject::Create("Board").AddComponent<Canvas>();
    board.SetRenderMode(RenderMode::WorldSpace);
    PlacedNode("Sign", board.transform(), Rect(0, 0, 4, 2)).AddComponent<Image>();
    PlacedNode("Name", board.transform(), Rect(0, 0, 4, 1)).AddComponent<Text>().SetText("Finish");
}

using SteadyUiFrameTest = EngineTest;

TEST_F(SteadyUiFrameTest, WarmFramesOfTheDrawListAndBatcherAllocateNothing)
{
    FontAtlas font;
    // The path is tested first, so Load only runs on a file that is there.
    if (!std::filesystem::exists(FontAtlas::kDefaultFontPath) || !font.Load(FontAtlas::kDefaultFontPath))
        GTEST_SKIP() << "no font at " << FontAtlas::kDefaultFontPath;
    BuildInterface();

    // What the renderer keeps across frames.
    DrawList screen;
    std::vector<DrawList> world;
    std::vector<Canvas*> worldRoots;
    UiBatcher batcher;
    std::size_t screenVertices = 0;
    std::size_t worldVertices = 0;
    // One batcher serves the screen and the world lists, so each vertex count is taken before the
    // next Build.
    auto frame = [&] {
        DrawList::BuildAll(screen);
        batcher.Build(screen, font);
        screenVertices = batcher.vertices().size();
        DrawList::BuildWorldSpace(world, worldRoots);
        worldVertices = 0;
        for (const DrawList& list : world)
        {
            batcher.Build(list, font);
            worldVertices += batcher.vertices().size();
        }
    };

    // Two warm-up frames let the kept containers grow to the size this interface needs; what they
    // allocate falls before the first count.
    frame();
    frame();
    const std::size_t before = bench::AllocationCount();
    for (int i = 0; i < 5; ++i)
        frame();
    // Taken before the expectations, whose own allocations would otherwise be counted.
    const std::size_t allocations = bench::AllocationCount() - before;

    EXPECT_EQ(allocations, 0u);
    // The frames drew the whole interface, so the count covers every kind of item.
    EXPECT_EQ(screen.items.size(), 13u);
    // Asserted, since world[0] is read next.
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].items.size(), 2u);
    EXPECT_GT(screenVertices, 13u * 6u);
    EXPECT_GT(worldVertices, 6u);
}

}
}
