/*
 * Checks how nested canvas groups combine into the alpha, interactability and raycast blocking
 * seen by an object below them, and how a graphic's drawn colour uses that alpha. The fixture
 * builds one chain of objects, and each table case adjusts its groups and then queries the label
 * at the bottom. The groups are shared by all cases of the table, so their settings are put back
 * before each one.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

/// Canvas > Window (group) > Panel (group) > Button (optional group) > Label.
class CanvasGroupTest : public tests::EngineTest
{
protected:
    // The two enabled groups at 0.5 give the label 0.5 * 0.5 = 0.25. The button's group starts
    // disabled, so it takes part only where a case enables it.
    void SetUp() override
    {
        EngineTest::SetUp();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& window = GameObject::Create("Window", &canvas.transform());
        windowGroup = &window.AddComponent<CanvasGroup>();
        windowGroup->SetAlpha(0.5f);
        GameObject& panel = GameObject::Create("Panel", &window.transform());
        panelGroup = &panel.AddComponent<CanvasGroup>();
        panelGroup->SetAlpha(0.5f);
        button = &GameObject::Create("Button", &panel.transform());
        buttonGroup = &button->AddComponent<CanvasGroup>();
        buttonGroup->SetEnabled(false);
        label = &GameObject::Create("Label", &button->transform());
    }

public:
    // Public because the table's lambdas reach these through a CanvasGroupTest reference from
    // inside a derived test class, where protected members would not be accessible.
    CanvasGroup* windowGroup = nullptr;
    CanvasGroup* panelGroup = nullptr;
    CanvasGroup* buttonGroup = nullptr;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
};

TEST_F(CanvasGroupTest, AlphaMultipliesAndSwitchesAndDownTheTree)
{
    struct Case
    {
        const char* name;
        std::function<void(CanvasGroupTest&)> arrange;
        float alpha;
        bool interactable;
        bool blocksRaycasts;
    };
    // Expected alphas: 0.25 is the product of both halves, 0.8 is the button's own value with the
    // parents ignored, and 0.5 is the window alone. In the last case 3 becomes 1 and -1 becomes 0,
    // so the product is 0.
    const Case cases[] = {
        {"nested groups multiply", [](CanvasGroupTest&) {}, 0.25f, true, true},
        {"an outer switch off wins",
         [](CanvasGroupTest& t) {
             t.windowGroup->SetInteractable(false);
             t.panelGroup->SetBlocksRaycasts(false);
         },
         0.25f, false, false},
        {"an inner switch off is not undone by an outer on",
         [](CanvasGroupTest& t) { t.panelGroup->SetInteractable(false); }, 0.25f, false, true},
        {"ignoring parents cuts the walk",
         [](CanvasGroupTest& t) {
             t.windowGroup->SetInteractable(false);
             t.buttonGroup->SetEnabled(true);
             t.buttonGroup->SetAlpha(0.8f);
             t.buttonGroup->SetIgnoreParentGroups(true);
         },
         0.8f, true, true},
        {"a disabled group counts for nothing",
         [](CanvasGroupTest& t) {
             t.panelGroup->SetEnabled(false);
             t.windowGroup->SetBlocksRaycasts(false);
         },
         0.5f, true, false},
        {"alpha is clamped",
         [](CanvasGroupTest& t) {
             t.windowGroup->SetAlpha(3.0f);
             t.panelGroup->SetAlpha(-1.0f);
         },
         0.0f, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Undoes the previous case. The button's alpha is not put back to 1, which does no harm
        // while its group is disabled.
        windowGroup->SetAlpha(0.5f);
        panelGroup->SetAlpha(0.5f);
        for (CanvasGroup* group : {windowGroup, panelGroup, buttonGroup})
        {
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
            group->SetIgnoreParentGroups(false);
        }
        panelGroup->SetEnabled(true);
        buttonGroup->SetEnabled(false);
        c.arrange(*this);

        EXPECT_FLOAT_EQ(EffectiveAlpha(*label), c.alpha);
        EXPECT_EQ(IsInteractable(*label), c.interactable);
        EXPECT_EQ(BlocksRaycasts(*label), c.blocksRaycasts);
    }
}

TEST_F(CanvasGroupTest, GraphicsDrawWithTheGroupAlphaAndTheirTint)
{
    Image& image = label->AddComponent<Image>();
    image.SetColor(Color(1.0f, 0.5f, 0.25f, 0.8f));
    image.SetTint(Color(0.5f, 1.0f, 1.0f, 0.5f));

    // Colour and tint multiply per channel, so red is 1 * 0.5; alpha also takes the inherited
    // 0.25.
    const Color drawn = image.drawColor();
    EXPECT_FLOAT_EQ(drawn.r, 0.5f);
    EXPECT_FLOAT_EQ(drawn.g, 0.5f);
    EXPECT_FLOAT_EQ(drawn.a, 0.8f * 0.5f * 0.25f);
    // The group and tint affect just the drawn colour; the image's own colour must stay as set.
    EXPECT_EQ(image.color(), Color(1.0f, 0.5f, 0.25f, 0.8f));
}

}
}
