/*
 * Checks the two read-only views of a UI tree: UiInspector, which finds nodes by path and dumps
 * them as JSON, and DrawList, which flattens canvases into the items to draw. The tests build
 * small trees from boxes at known pixel positions and compare the result with exact paths,
 * strings, orders and rects. Names, colours, alpha, masks and active flags set on the nodes travel
 * through to the output, so a change in key order, number format or culling rules shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInspector.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace engine
{
namespace
{

class InspectorTest : public tests::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Set after the base fixture, so that the full-screen 800 x 600 boxes below match the
        // screen.
        Screen::SetSize(800, 600);
    }
};

TEST_F(InspectorTest, FindsNodesByPathIncludingInactiveOnesAndAcrossScenes)
{
    Transform& root = canvas->transform();
    // Two siblings share a name on purpose: a path step may match several nodes, and the search
    // has to try the next one when the first leads nowhere.
    GameObject& firstMenu = Box("Menu", root, Rect(0, 0, 10, 10));
    GameObject& secondMenu = Box("Menu", root, Rect(0, 0, 10, 10));
    GameObject& play = Box("Play", secondMenu.transform(), Rect(0, 0, 10, 10));
    GameObject& early = Box("Options", firstMenu.transform(), Rect(0, 0, 10, 10));
    Box("Options", secondMenu.transform(), Rect(0, 0, 10, 10));
    // Makes Play inactive through its parent; lookup must still reach it.
    secondMenu.SetActive(false);
    GameObject& kept = GameObject::Create("Overlay");
    // Moves the node out of the active scene, so finding Toast needs a search over more than one
    // scene.
    SceneManager::DontDestroyOnLoad(kept);
    GameObject& toast = Box("Toast", kept.transform(), Rect(0, 0, 10, 10));

    const struct
    {
        const char* path;
        GameObject* found;
    } cases[] = {
        {"Canvas/Menu/Play", &play}, // the second Menu is the one that has it, inactive or not
        {"Canvas/Menu/Options", &early}, // both have one: the first in sibling order
        {"Canvas/Menu", &firstMenu},
        {"/Canvas//Menu/", &firstMenu}, // stray slashes are ignored
        {"Overlay/Toast", &toast}, // the kept-across-loads scene
        {"Canvas/Menu/Missing", nullptr},
        {"Menu", nullptr}, // paths start at a root
        {"", nullptr},
    };
    // A path that matches nothing gives null instead of failing, the empty path included.
    for (const auto& c : cases)
        EXPECT_EQ(UiInspector::Find(c.path), c.found) << c.path;

    // The path names Menu without saying which one, so PathOf does not single out a node among
    // siblings of the same name.
    EXPECT_EQ(UiInspector::PathOf(play), "Canvas/Menu/Play");
    EXPECT_EQ(UiInspector::Find<RectTransform>("Canvas/Menu/Play"), &RectTransform::Of(play));
}

TEST_F(InspectorTest, DumpListsTheTreeWithStableKeys)
{
    GameObject& panel = Box("Panel", canvas->transform(), Rect(10, 20, 200, 100));
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& image = panel.AddComponent<Image>();
    image.SetSprite("panel");
    image.SetColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
    Button& button = panel.AddComponent<Button>();
    // An empty listener is enough: the dump reports the number of listeners, 1 here.
    button.onClick().AddListener([] {});
    GameObject& label = Box("Label", panel.transform(), Rect(0, 0, 200, 50));
    Text& text = label.AddComponent<Text>();
    text.SetText("Play");
    text.SetFontSize(24.0f);
    text.SetRaycastTarget(false);
    label.SetActive(false);

    // Anchors and pivots are all at 0, so offsetMin equals the position and offsetMax is position
    // plus size: 10 + 200 = 210 and 20 + 100 = 120. The label sits at 0, 0 in the panel, so its
    // worldRect starts at the panel's 10, 20. Values never set here, such as the font size limits,
    // pin the defaults.
    const std::string expected = R"({
  "name": "Panel",
  "active": true,
  "components": [
    {"type": "RectTransform", "anchorMin": [0.0, 0.0], "anchorMax": [0.0, 0.0], "pivot": [0.0, 0.0],
     "anchoredPosition": [10.0, 20.0], "sizeDelta": [200.0, 100.0], "offsetMin": [10.0, 20.0],
     "offsetMax": [210.0, 120.0], "localScale": [1.0, 1.0, 1.0], "rect": [0.0, 0.0, 200.0, 100.0],
     "worldRect": [10.0, 20.0, 200.0, 100.0]},
    {"type": "CanvasGroup", "enabled": true, "alpha": 0.5, "interactable": true, "blocksRaycasts": true,
     "ignoreParentGroups": false},
    {"type": "Image", "enabled": true, "color": [1.0, 0.5, 0.25, 1.0], "tint": [1.0, 1.0, 1.0, 1.0],
     "raycastTarget": true, "material": "Default UI Material", "sprite": "panel", "imageType": "Simple",
     "fillMethod": "Radial360", "fillOrigin": 0, "fillAmount": 1.0, "fillClockwise": true,
     "preserveAspect": false},
    {"type": "Button", "enabled": true, "interactable": true, "isInteractable": true, "state": "Normal",
     "transition": "ColorTint", "targetGraphic": "Canvas/Panel", "onClickListeners": 1}
  ],
  "children": [
    {"name": "Label", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0.0, 0.0], "anchorMax": [0.0, 0.0], "pivot": [0.0, 0.0],
       "anchoredPosition": [0.0, 0.0], "sizeDelta": [200.0, 50.0], "offsetMin": [0.0, 0.0],
       "offsetMax": [200.0, 50.0], "localScale": [1.0, 1.0, 1.0], "rect": [0.0, 0.0, 200.0, 50.0],
       "worldRect": [10.0, 20.0, 200.0, 50.0]},
      {"type": "Text", "enabled": true, "color": [1.0, 1.0, 1.0, 1.0], "tint": [1.0, 1.0, 1.0, 1.0],
       "raycastTarget": false, "material": "Default UI Material", "text": "Play", "fontSize": 24.0,
       "enableAutoSizing": false, "fontSizeMin": 18.0, "fontSizeMax": 72.0, "alignment": "UpperLeft",
       "richText": true}
    ]}
  ]
})";
    // The golden text is laid out for reading; compare without the layout whitespace.
    auto squeeze = [](const std::string& s) {
        std::string out;
        // Tracks whether the scan is inside quotes, so spaces in values such as "Default UI
        // Material" survive. An escaped quote would flip it wrongly, so the golden text must not
        // contain one.
        bool inString = false;
        for (char ch : s)
        {
            if (ch == '"')
                inString = !inString;
            if (inString || (ch != ' ' && ch != '\n'))
                out += ch;
        }
        return out;
    };
    EXPECT_EQ(UiInspector::Dump(panel, -1), squeeze(expected));
    // Two dumps of an unchanged tree must match exactly, or dumps could not be compared with each
    // other.
    EXPECT_EQ(UiInspector::Dump(panel), UiInspector::Dump(panel));
}

TEST_F(InspectorTest, DrawListFollowsDrawingOrderWithAlphaAndClipping)
{
    Transform& root = canvas->transform();
    GameObject& back = Box("Back", root, Rect(0, 0, 800, 600));
    back.AddComponent<Image>().SetColor(Color(0, 0, 1, 1));
    GameObject& popupLayer = Box("PopupLayer", root, Rect(0, 0, 800, 600));
    // A nested canvas with its own sorting order leaves the sibling order: PopupLayer comes before
    // List in the tree but is drawn last.
    Canvas& layer = popupLayer.AddComponent<Canvas>();
    layer.SetOverrideSorting(true);
    layer.SetSortingOrder(5);
    popupLayer.AddComponent<Image>().SetSprite("popup");
    GameObject& list = Box("List", root, Rect(100, 100, 200, 200));
    // List has no graphic, so it adds no item of its own; its mask and group act on the nodes
    // below it.
    list.AddComponent<RectMask2D>();
    list.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& row = Box("Row", list.transform(), Rect(0, 150, 200, 100)); // half outside the list
    row.AddComponent<Image>().SetColor(Color(1, 1, 1, 0.8f));
    Text& label = Box("Label", row.transform(), Rect(0, 0, 200, 100)).AddComponent<Text>();
    label.SetText("Row 1");
    label.SetAlignment(TextAnchor::MiddleCenter);
    // In pixels this box covers y 400 to 500 while the list ends at 300, so nothing is left to
    // draw.
    Box("Gone", list.transform(), Rect(0, 300, 200, 100)).AddComponent<Image>(); // wholly clipped
    Box("Hidden", list.transform(), Rect(0, 0, 200, 100)).AddComponent<Image>().SetColor(Color(1, 1, 1, 0));
    GameObject& off = Box("Off", list.transform(), Rect(0, 0, 200, 100));
    off.AddComponent<Image>();
    off.SetActive(false);

    const DrawList drawList = DrawList::Build(*canvas);
    std::vector<std::string> order;
    for (const DrawList::Item& item : drawList.items)
        order.push_back(item.source->gameObject().name());
    // Drawing goes parent before child in sibling order. Gone, Hidden and Off are left out: fully
    // clipped, alpha 0 and inactive.
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Row", "Label", "PopupLayer"}));
    ASSERT_EQ(drawList.items.size(), 4u);

    const DrawList::Item& rowItem = drawList.items[1];
    EXPECT_EQ(rowItem.kind, DrawList::Kind::Quad);
    // The item keeps its full rect, y 250 to 350, and carries the mask beside it; cutting at 300
    // is left to whoever draws the list.
    EXPECT_EQ(rowItem.rect, Rect(100, 250, 200, 100));
    // Alpha is the graphic's own times the group's: 0.8 x 0.5.
    EXPECT_FLOAT_EQ(rowItem.color.a, 0.4f);
    ASSERT_TRUE(rowItem.clip.has_value());
    EXPECT_EQ(*rowItem.clip, Rect(100, 100, 200, 200));

    const DrawList::Item& text = drawList.items[2];
    EXPECT_EQ(text.kind, DrawList::Kind::Text);
    EXPECT_EQ(text.text, "Row 1");
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
    // No size was set, so this is the default font size.
    EXPECT_FLOAT_EQ(text.fontSize, 36.0f);
    // The label takes the group's 0.5 but not the 0.8 of the row above it: a graphic's colour does
    // not pass to its children.
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);
    EXPECT_EQ(drawList.items[3].sprite, "popup");
    // PopupLayer is a sibling of the masked list, not inside it, so no clip reaches it.
    EXPECT_FALSE(drawList.items[3].clip.has_value());
}

TEST_F(InspectorTest, RawImageIsDrawnAsATextureQuadWithItsUvRect)
{
    GameObject& view = Box("Minimap", canvas->transform(), Rect(500, 300, 200, 100));
    RawImage& raw = view.AddComponent<RawImage>();
    raw.SetTexture("MinimapRT");
    raw.SetUvRect(Rect(0.25f, 0.0f, 0.5f, 1.0f));
    raw.SetColor(Color(1, 1, 1, 0.5f));
    Box("Blank", canvas->transform(), Rect(0, 0, 10, 10)).AddComponent<RawImage>(); // a plain box
    Box("Hidden", canvas->transform(), Rect(0, 0, 10, 10))
        .AddComponent<RawImage>()
        .SetColor(Color(1, 1, 1, 0));

    // Unlike Build, this takes no canvas and gathers them itself.
    const DrawList drawList = DrawList::BuildAll();
    std::vector<std::string> drawn;
    for (const DrawList::Item& i : drawList.items)
        drawn.push_back(i.source->gameObject().name());
    ASSERT_EQ(drawn, (std::vector<std::string>{"Minimap", "Blank"}));
    EXPECT_FALSE(drawList.worldSpace);
    const DrawList::Item& item = drawList.items[0];
    EXPECT_EQ(item.kind, DrawList::Kind::RawImage);
    // The item refers back to its component through a handle that has to be resolved, not through
    // a plain pointer.
    EXPECT_EQ(item.source.TryGet(), &raw);
    EXPECT_EQ(item.texture, "MinimapRT");
    EXPECT_EQ(item.uvRect, Rect(0.25f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(item.rect, Rect(500, 300, 200, 100));
    // Corner 0 is the bottom left, the same point as the rect's origin.
    EXPECT_EQ(item.corners[0], Vector2(500, 300));
    EXPECT_FLOAT_EQ(item.color.a, 0.5f);
    // A raw image with no texture is still drawn, under an empty texture name; only the
    // transparent one is dropped.
    EXPECT_EQ(drawList.items[1].texture, "");
    EXPECT_EQ(drawList.items[1].kind, DrawList::Kind::RawImage);

    // Graphics take the pointer: a raw image is a hit target like an image.
    const auto hit = EventSystem::Raycast(Vector2(600, 350));
    // Stops here on a miss, since the next check dereferences the result. The point is the middle
    // of the view, which spans 500 to 700 by 300 to 400.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.TryGet(), &view);

    // The keys common to graphics come first, then texture and uvRect, so the order of the whole
    // component is fixed here.
    EXPECT_EQ(
        UiInspector::Dump(view, -1),
        "{\"name\":\"Minimap\",\"active\":true,\"components\":[{\"type\":\"RectTransform\","
        "\"anchorMin\":[0.0,0.0],\"anchorMax\":[0.0,0.0],\"pivot\":[0.0,0.0],"
        "\"anchoredPosition\":[500.0,300.0],\"sizeDelta\":[200.0,100.0],\"offsetMin\":[500.0,300.0],"
        "\"offsetMax\":[700.0,400.0],\"localScale\":[1.0,1.0,1.0],\"rect\":[0.0,0.0,200.0,100.0],"
        "\"worldRect\":[500.0,300.0,200.0,100.0]},{\"type\":\"RawImage\",\"enabled\":true,"
        "\"color\":[1.0,1.0,1.0,0.5],\"tint\":[1.0,1.0,1.0,1.0],\"raycastTarget\":true,"
        "\"material\":\"Default UI Material\",\"texture\":\"MinimapRT\",\"uvRect\":[0.25,0.0,0.5,1.0]}]}");
}

}
}
