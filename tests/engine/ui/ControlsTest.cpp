/*
 * Tests button states, click listeners, toggle groups and scroll views by sending pointer events
 * or calling the controls directly, then reading back their state. The steps inside a test build
 * on one another, so their order matters: a selection, a lit toggle or a scroll offset left by one
 * step is the starting point of the next. Pointer events sent between frames act at once, whereas
 * a group's start-up clean-up, scroll inertia and spring-back need frames to run. The scroll tests
 * share a fixture that holds a view 200 high over content 1000 high.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace engine
{
namespace
{

using ControlsTest = tests::UiTest;

TEST_F(ControlsTest, SelectableStateFollowsPointerSelectionAndInteractability)
{
    GameObject& node = Box("Button", canvas->transform(), Rect(0, 0, 200, 200));
    Image& image = node.AddComponent<Image>();
    Button& button = node.AddComponent<Button>();
    ColorBlock colors;
    // Without a fade the tint reaches the state's colour at once, so it can be compared after each
    // step with no frames run.
    colors.fadeDuration = 0.0f;
    button.SetColors(colors);
    const Vector2 inside(50, 50);

    // The rows form one continuous gesture and cannot be reordered. After the release the pointer
    // is still over the button, yet the state is Selected and not Highlighted: selection outranks
    // hovering. The click at (900, 900) misses the 200 by 200 button and clears that selection.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct
    {
        const char* step;
        void (*act)(Button&, Vector2);
        SelectionState state;
    } steps[] = {
        {"hover", [](Button&, Vector2 p) { EventSystem::InjectPointerMove(p); }, SelectionState::Highlighted},
        {"press", [](Button&, Vector2 p) { EventSystem::InjectPointerDown(p); }, SelectionState::Pressed},
        {"release", [](Button&, Vector2 p) { EventSystem::InjectPointerUp(p); }, SelectionState::Selected},
        {"press elsewhere", [](Button&, Vector2) { EventSystem::InjectClick(Vector2(900, 900)); },
         SelectionState::Normal},
        {"switch off", [](Button& b, Vector2) { b.SetInteractable(false); }, SelectionState::Disabled},
    };
    for (const auto& s : steps)
    {
        s.act(button, inside);
        EXPECT_EQ(button.currentSelectionState(), s.state) << s.step;
        EXPECT_EQ(image.tint(), colors.ForState(s.state)) << s.step;
    }
}

TEST_F(ControlsTest, ButtonListenersAreAddedRemovedAndIsolated)
{
    GameObject& node = Box("Button", canvas->transform(), Rect(0, 0, 200, 200));
    node.AddComponent<Image>();
    Button& button = node.AddComponent<Button>();
    std::vector<std::string> calls;
    LogRecorder log;
    // AddListener returns the handle that RemoveListener needs later; the other two listeners are
    // not removed singly, so theirs is dropped.
    const auto first = button.onClick().AddListener([&] { calls.push_back("first"); });
    button.onClick().AddListener([&] {
        calls.push_back("throws");
        throw std::runtime_error("boom");
    });
    button.onClick().AddListener([&] { calls.push_back("last"); });

    button.Press();
    // Listeners run in the order they were added, and an exception in one is logged without
    // keeping the next from running.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_EQ(log.Count(LogType::Exception), 1u);

    calls.clear();
    EXPECT_TRUE(button.onClick().RemoveListener(first));
    // Removing the same handle again returns false, and the following press shows that the other
    // listeners are left alone.
    EXPECT_FALSE(button.onClick().RemoveListener(first));
    button.Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "last"}));

    calls.clear();
    button.onClick().RemoveAllListeners();
    button.Press();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOnAndReportsTheFirstInRegistrationOrder)
{
    GameObject& tabs = Box("Tabs", canvas->transform(), Rect(0, 0, 600, 100));
    ToggleGroup& group = tabs.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> notices;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& node =
            Box(("Tab" + std::to_string(i)).c_str(), tabs.transform(), Rect(200.0f * i, 0, 200, 100));
        node.AddComponent<Image>();
        Toggle& toggle = node.AddComponent<Toggle>();
        // Switched off before it joins, so the group begins with no toggle on and registration
        // order is simply 0, 1, 2.
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGroup(&group);
        // The index is captured by value because the loop variable is gone when the listener runs;
        // the list is captured by reference and must outlive the toggles' notices. "1-" means that
        // Tab1 went off, "0+" that Tab0 came on.
        toggle.onValueChanged().AddListener(
            [&notices, i](bool on) { notices.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }

    // Values set while the group is off: two are on, the first registered one counts first.
    group.SetEnabled(false);
    // Set in the order 2, then 1, so that the answer toggles[1] can come from registration order
    // and not from which was switched on first.
    toggles[2]->SetIsOnWithoutNotify(true);
    toggles[1]->SetIsOnWithoutNotify(true);
    group.SetEnabled(true);
    EXPECT_EQ(group.GetFirstActiveToggle(), toggles[1]);
    EXPECT_EQ(group.ActiveToggles().size(), 2u);
    Frames(1); // the group's Start keeps the first one on
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));

    // Drops whatever was recorded so far, so that the next check sees the click's notices alone.
    notices.clear();
    EventSystem::InjectClick(Vector2(50, 50)); // Tab0
    // The toggle that gives way reports before the one that was clicked.
    EXPECT_EQ(notices, (std::vector<std::string>{"1-", "0+"}));
    EXPECT_EQ(group.GetFirstActiveToggle(), toggles[0]);

    notices.clear();
    toggles[0]->SetIsOn(false); // the last one on may not switch off
    EXPECT_TRUE(toggles[0]->isOn());
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(notices.empty());
    // Tab0 is registered before Tab2, so getting Tab2 here also proves that Tab0 went off, and the
    // empty list above proves that it did so silently.
    EXPECT_EQ(group.GetFirstActiveToggle(), toggles[2]);

    // Clears the last one as well, although switching it off by hand was refused above. Only Tab2
    // was on, hence a single notice.
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(notices, (std::vector<std::string>{"2-"}));
    group.SetAllowSwitchOff(true);
    toggles[1]->SetIsOn(true);
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(group.GetFirstActiveToggle(), nullptr);
}

class ScrollRectTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        GameObject& view = Box("Scroll", canvas->transform(), Rect(100, 100, 400, 200));
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& list = GameObject::Create("Content", &view.transform());
        content = &RectTransform::Of(list);
        // Anchor and pivot both sit at the top-left corner, so an anchored y of 0 means the
        // content's top is level with the view's, and a larger y has scrolled further down.
        content->SetAnchorMin(Vector2(0, 1));
        content->SetAnchorMax(Vector2(0, 1));
        content->SetPivot(Vector2(0, 1));
        content->SetSizeDelta(Vector2(400, 1000));
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
    }

    /// Drags from the viewport's middle by `step` per frame for `frames` frames, then releases.
    void DragFor(Vector2 step, int frames)
    {
        // The middle of the view: 100 + 400 / 2 and 100 + 200 / 2.
        Vector2 p(300, 200);
        EventSystem::InjectPointerDown(p);
        for (int i = 0; i < frames; ++i)
        {
            p += step;
            EventSystem::InjectPointerMove(p);
            // A frame follows each move so that the drag takes up time, which the scroll velocity
            // is measured against. The release has no frame after it, so a caller reads the offset
            // before inertia or the spring acts.
            Frames(1);
        }
        EventSystem::InjectPointerUp(p);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, VerticalPositionIsOneAtTheTopZeroAtTheBottomAndSettingItMovesTheContent)
{
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // The content can travel 1000 - 200 = 800, and y is (1 - position) * 800: a position of 0.25
    // gives 0.75 * 800 = 600.
    const struct
    {
        float position;
        float contentY;
    } cases[] = {{0.0f, 800.0f}, {0.5f, 400.0f}, {1.0f, 0.0f}, {0.25f, 600.0f}};
    for (const auto& c : cases)
    {
        scroll->SetVerticalNormalizedPosition(c.position);
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << c.position;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-5f) << c.position;
    }

    // Content shorter than the view reads 0 whatever; it cannot scroll.
    content->SetSizeDelta(Vector2(400, 100));
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAndInertiaStopsOnStopMovement)
{
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Five steps of 20 make 100, well inside the range of 0 to 800, so clamping plays no part in
    // this test.
    DragFor(Vector2(0, 20), 5);
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f); // the whole way, threshold included

    Frames(1);
    const float coasting = content->anchoredPosition().y;
    EXPECT_GT(coasting, 100.0f);
    EXPECT_GT(scroll->velocity().y, 0.0f);

    // Without this call the content would go on coasting, as the frame above shows; ten more
    // frames must leave it exactly where it was.
    scroll->StopMovement();
    Frames(10);
    EXPECT_EQ(scroll->velocity(), Vector2::zero);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, coasting);
}

TEST_F(ScrollRectTest, PastTheTopClampedStaysAndElasticSpringsBack)
{
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Pulls the content 4 * 30 = 120 below the top, where there is nothing more to show. Being
    // clamped, it ends at 0, which also gives the elastic drag below a clean start.
    DragFor(Vector2(0, -30), 4);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    DragFor(Vector2(0, -30), 4);
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -120.0f); // it gives less than the finger moved
    // The spring needs time: after 60 frames the offset may still be up to 0.5 away, but the
    // velocity must have settled to exactly zero.
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_EQ(scroll->velocity(), Vector2::zero);
}

}
}
