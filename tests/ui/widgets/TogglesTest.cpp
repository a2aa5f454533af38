/*
 * Switches the toggle widgets by setter, by click and by direct call, and checks the feedback they
 * give and what they show. A test builds its object through Node, sets the fields and the starting
 * value, and only then activates it, so the starting value does not pass for a change. Haptic and
 * sound results are read from the records kept by the base fixture, visual ones from active flags
 * and image tint.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/widgets/WidgetTest.h"
#include "ui/widgets/HapticToggle.h"
#include "ui/widgets/ImageToggle.h"
#include "ui/widgets/ToggleEffect.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;
using Strings = std::vector<std::string>;

using TogglesTest = WidgetTest;

TEST_F(TogglesTest, HapticToggleGivesFeedbackOnlyWhenSwitchedOn)
{
    struct Case
    {
        const char* name;
        bool start;
        bool set;
        bool feedback;
    };
    // Of the four combinations only a real change to on gives feedback. Switching off and setting
    // the current value again both stay silent.
    const Case cases[] = {
        {"off to on", false, true, true},
        {"on to off", true, false, false},
        {"on again", true, true, false},
        {"off again", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject& node = Node("Music");
        auto& toggle = node.AddComponent<HapticToggle>();
        toggle.SetIsOnWithoutNotify(c.start);
        toggle.m_onClickSound = Sound("switch");
        node.SetActive(true);

        toggle.SetIsOn(c.set);
        toggle.OnValueChange(c.set); // a change already seen is not one
        Frames(1);
        EXPECT_EQ(HapticCalls(), c.feedback ? Strings{"Preset Selection"} : Strings{});
        EXPECT_EQ(PlayedClips(), c.feedback ? Strings{"switch"} : Strings{});
    }
}

TEST_F(TogglesTest, HapticToggleClickedOnThroughTheEventSystem)
{
    GameObject& node = Node("Haptics");
    auto& toggle = node.AddComponent<HapticToggle>();
    toggle.SetIsOnWithoutNotify(false);
    // A type other than the default shows that the field is used: Medium is recorded as "Preset
    // LightImpact", where the default gives "Preset Selection".
    toggle.m_hapticType = HapticType::Medium;
    node.SetActive(true);

    ASSERT_TRUE(engine::EventSystem::Click("Canvas/Haptics"));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(HapticCalls(), Strings{"Preset LightImpact"});
    Frames(2);
    ASSERT_TRUE(engine::EventSystem::Click("Canvas/Haptics"));
    EXPECT_FALSE(toggle.isOn());
    // The total is still the one haptic from switching on, so the second click, which switched
    // off, added none.
    EXPECT_EQ(HapticCalls().size(), 1u);
    EXPECT_TRUE(PlayedClips().empty()) << "no sound set";
}

TEST_F(TogglesTest, ImageToggleShowsTheFirstObjectWhenOnAndTheSecondWhenOff)
{
    GameObject& node = Node("Switch");
    auto& toggle = node.AddComponent<ImageToggle>();
    GameObject& on = GameObject::Create("On", &node.transform());
    GameObject& off = GameObject::Create("Off", &node.transform());
    // The position in the list carries the meaning, so swapping the entries would invert what is
    // shown.
    toggle._gameObjects = {&on, &off};
    node.SetActive(true);

    toggle.SetActive(true);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    toggle.Toggle();
    EXPECT_FALSE(toggle.isActive());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
}

TEST_F(TogglesTest, ToggleEffectShowsTheValueAtOnceThenCrossFadesOnRealTime)
{
    GameObject& node = Node("Option");
    auto& toggle = node.AddComponent<engine::Toggle>();
    toggle.SetIsOnWithoutNotify(false);
    GameObject& check = GameObject::Create("Check", &node.transform());
    auto& mark = check.AddComponent<engine::Image>();
    auto& effect = check.AddComponent<ToggleEffect>();
    effect._duration = 0.4f;
    node.SetActive(true);
    EXPECT_EQ(effect._toggle.TryGet(), &toggle) << "the toggle above its object";
    EXPECT_FLOAT_EQ(mark.tint().a, 0.0f) << "off, shown at once";

    engine::Time::SetTimeScale(0.0f);
    toggle.SetIsOn(true);
    Frames(1, 0.2f);
    // 0.2 s of the 0.4 s fade gives an alpha of 0.5, although the time scale is 0.
    EXPECT_NEAR(mark.tint().a, 0.5f, 1e-4f);
    Frames(1, 0.2f);
    EXPECT_FLOAT_EQ(mark.tint().a, 1.0f);

    // The second argument skips the fade: the alpha falls from 1 to 0 with no frame in between.
    effect.OnToggle(false, true);
    EXPECT_FLOAT_EQ(mark.tint().a, 0.0f);
}

}
}
