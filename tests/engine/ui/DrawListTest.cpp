/*
 * Compares draw lists that are refilled in place with lists built from nothing, after each change
 * to the UI tree. Reusing a list keeps its item slots, so a field that the builder fails to
 * overwrite would show up as a difference from the fresh build. One test does this for the
 * screen-space list and its items, the other for the vector of world-space lists, whose slots pass
 * from one canvas to another. Both go through one field-by-field comparison, which has to grow
 * along with the item type.
 */
#include "engine/ui/DrawList.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace engine::tests
{
namespace
{

// Every field a renderer reads: a kept item must carry nothing over from what it held before.
void ExpectSameItems(const DrawList& kept, const DrawList& fresh)
{
    // Stops before the loop can index past the end of the shorter list. A failed ASSERT leaves
    // this function only; the calling test carries on.
    ASSERT_EQ(kept.items.size(), fresh.items.size());
    for (std::size_t i = 0; i < fresh.items.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "item " << i);
        const DrawList::Item& a = kept.items[i];
        const DrawList::Item& b = fresh.items[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.source.TryGet(), b.source.TryGet());
        EXPECT_EQ(a.corners, b.corners);
        EXPECT_EQ(a.rect, b.rect);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.clip, b.clip);
        EXPECT_EQ(a.sprite, b.sprite);
        EXPECT_EQ(a.imageType, b.imageType);
        EXPECT_EQ(a.fillMethod, b.fillMethod);
        EXPECT_EQ(a.fillAmount, b.fillAmount);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.fontSize, b.fontSize);
        EXPECT_EQ(a.alignment, b.alignment);
        EXPECT_EQ(a.texture, b.texture);
        EXPECT_EQ(a.uvRect, b.uvRect);
    }
    EXPECT_EQ(kept.worldSpace, fresh.worldSpace);
    EXPECT_EQ(kept.canvas.TryGet(), fresh.canvas.TryGet());
}

using DrawListTest = UiTest;

TEST_F(DrawListTest, AKeptListRebuiltAsTheTreeChangesMatchesAFreshBuild)
{
    Transform& root = canvas->transform();
    Text& score = Box("Score", root, Rect(0, 500, 300, 50)).AddComponent<Text>();
    score.SetText("Score 100");
    GameObject& list = Box("List", root, Rect(100, 100, 200, 200));
    list.AddComponent<RectMask2D>();
    // Reaches from 150 to 250 in a list 200 high, so it sticks out past the mask by 50.
    Image& coin = Box("Coin", list.transform(), Rect(0, 150, 50, 100)).AddComponent<Image>();
    coin.SetSprite("coin");
    // Filled with a half amount, so that a slot this image leaves behind holds image settings
    // which a text or raw image would not set itself.
    coin.SetType(Image::Type::Filled);
    coin.SetFillAmount(0.5f);
    RawImage& map = Box("Map", root, Rect(500, 300, 200, 100)).AddComponent<RawImage>();
    map.SetTexture("MinimapRT");
    map.SetUvRect(Rect(0.25f, 0.0f, 0.5f, 1.0f));
    GameObject& popup = Box("Popup", root, Rect(0, 0, 800, 600));
    Canvas& layer = popup.AddComponent<Canvas>();
    layer.SetOverrideSorting(true);
    // A positive order puts the popup's image last in the list; the final step turns it negative
    // to move it to the front.
    layer.SetSortingOrder(5);
    popup.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.5f));

    DrawList kept;
    DrawList::BuildAll(kept);
    ExpectSameItems(kept, DrawList::BuildAll());
    // Score, Coin, Map and the popup's image. List adds no item, having a mask but no graphic.
    ASSERT_EQ(kept.items.size(), 4u);

    // Each step shifts items onto slots that held another kind (a text where an image was, an
    // unclipped raw image where a clipped image was), drops some, then brings them back.
    const std::vector<std::function<void()>> steps = {
        [&] { score.SetEnabled(false); },
        [&] { coin.SetEnabled(false); },
        [&] { popup.SetActive(false); },
        [&] {
            score.SetEnabled(true);
            coin.SetEnabled(true);
            popup.SetActive(true);
            layer.SetSortingOrder(-1); // the popup's layer now goes first
        },
    };
    // The steps add up. Without Score the slots hold Coin, Map, Popup; without Coin they hold Map,
    // Popup; without Popup just Map. The last step grows the list back to four in a new order:
    // Popup, Score, Coin, Map.
    for (std::size_t step = 0; step < steps.size(); ++step)
    {
        // Names the failing step in messages that come from inside the shared comparison.
        SCOPED_TRACE(testing::Message() << "step " << step);
        steps[step]();
        DrawList::BuildAll(kept);
        ExpectSameItems(kept, DrawList::BuildAll());
    }
    // The first item is painted first and so lies beneath the others.
    EXPECT_EQ(kept.items.front().source.TryGet(), popup.GetComponent<Image>());
}

TEST_F(DrawListTest, KeptWorldSpaceListsFollowTheCanvasesThatExist)
{
    auto board = [](const char* name) -> Canvas& {
        Canvas& c = GameObject::Create(name).AddComponent<Canvas>();
        c.SetRenderMode(RenderMode::WorldSpace);
        // The sprite carries the board's name, so an item tells which canvas it came from.
        Box("Panel", c.transform(), Rect(0, 0, 2, 1)).AddComponent<Image>().SetSprite(name);
        return c;
    };
    Canvas& first = board("First");
    Canvas& second = board("Second");
    std::vector<DrawList> kept;
    std::vector<Canvas*> roots;
    // Returns nothing, as ASSERT_EQ requires of the function it is used in. Sizes are checked
    // first because kept is indexed by the fresh list's count.
    auto expectFresh = [&] {
        const std::vector<DrawList> fresh = DrawList::BuildWorldSpace();
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i)
        {
            ExpectSameItems(kept[i], fresh[i]);
            EXPECT_EQ(kept[i].canvasToWorld, fresh[i].canvasToWorld);
        }
    };

    DrawList::BuildWorldSpace(kept, roots);
    expectFresh();
    ASSERT_EQ(kept.size(), 2u);
    // Drops the first board, so the slot it filled must now take over the second one: source,
    // sprite and canvas all change.
    first.SetEnabled(false);
    // Moved as well, so that a canvasToWorld left from either earlier board pose would differ from
    // the fresh one.
    second.transform().SetPosition({0, 3, 5});
    DrawList::BuildWorldSpace(kept, roots);
    expectFresh();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].canvas.TryGet(), &second);
    EXPECT_EQ(kept[0].items[0].sprite, "Second");
}

}
}
