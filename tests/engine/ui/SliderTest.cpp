/*
 * Checks a slider's value rules, the placement of its fill and handle, its pointer input and its
 * inspector output on a node tree under a canvas. The fixture builds the tree and adds two
 * listeners, so value changes collect in one list and releases in another; tests compare whole
 * lists, which shows extra or missing notices as well as wrong values. Pointer events are injected
 * at screen points through the event system, not handed to the slider. The track starts at x = 0
 * and is 1000 units wide, so x / 1000 is the fraction a press stands for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiInspector.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace engine
{
namespace
{

/// A slider 1000 × 40 at (0, 100) of the canvas, with a background that catches the pointer, a
/// fill area holding the fill, and a handle area (the track) holding a 40-unit handle.
class SliderTest : public tests::UiTest
{
protected:
    void SetUp() override
    {
        // The base set-up creates the canvas, so it has to run before the first box is parented to
        // it.
        UiTest::SetUp();
        GameObject& node = Box("Slider", canvas->transform(), Rect(0, 100, 1000, 40));
        node.AddComponent<Image>();
        GameObject& fillArea = Box("FillArea", node.transform(), Rect(0, 0, 1000, 40));
        fill = &Stretched("Fill", fillArea.transform());
        fill->gameObject().AddComponent<Image>();
        GameObject& handleArea = Box("HandleArea", node.transform(), Rect(0, 0, 1000, 40));
        handle = &RectTransform::Of(GameObject::Create("Handle", &handleArea.transform()));
        // The slider puts the handle's anchors at (v, 0) and (v, 1), a box of no width and full
        // height. The size delta is added to that, which gives 40 wide and as tall as the area.
        handle->SetSizeDelta(Vector2(40, 0));
        handle->gameObject().AddComponent<Image>();
        slider = &node.AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // Nothing empties the two lists during a test, so later expectations still include the
        // earlier entries.
        slider->onValueChanged().AddListener([this](float v) { values.push_back(v); });
        slider->onRelease().AddListener([this](float v) { releases.push_back(v); });
    }

    static RectTransform& Stretched(const char* name, Transform& parent)
    {
        RectTransform& rt = RectTransform::Of(GameObject::Create(name, &parent));
        rt.SetAnchorMin(Vector2::zero);
        rt.SetAnchorMax(Vector2::one);
        rt.SetSizeDelta(Vector2::zero);
        return rt;
    }

    /// The screen point at a fraction of the track (y in the slider's middle).
    static Vector2 At(float fraction) { return {1000.0f * fraction, 120.0f}; }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
    std::vector<float> releases;
};

TEST_F(SliderTest, ValueIsClampedToTheRangeAndWholeNumbersRoundHalfToEven)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With whole numbers a tie goes to the even neighbour: 1234.5 gives 1234, 1235.5 gives 1236.
    // NaN ends at min, here 100. In the reversed range 1..0 the clamp still works between the
    // smaller and the larger bound, so 2 ends at 1 and 0.3 stays.
    const struct
    {
        float min;
        float max;
        bool whole;
        float set;
        float expected;
    } cases[] = {
        {0, 1, false, 1.7f, 1},           {0, 1, false, -0.2f, 0},          {0, 1, false, 0.25f, 0.25f},
        {100, 4000, true, 1000, 1000},    {100, 4000, true, 1234.5f, 1234}, {100, 4000, true, 1235.5f, 1236},
        {100, 4000, true, 1234.4f, 1234}, {100, 4000, true, 5000, 4000},    {100, 4000, true, 50, 100},
        {100, 4000, true, nan, 100},      {1, 0, false, 0.3f, 0.3f},        {1, 0, false, 2, 1},
    };
    // One slider runs through the rows and keeps its state between them, so every setting is
    // written again before the value is compared.
    for (const auto& c : cases)
    {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected)
            << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
    // A reversed range runs from min to max all the same.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
    // The last row left the range at 1..0, so the fraction is (0.25 - 1) / (0 - 1) = 0.75.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
}

TEST_F(SliderTest, RangeChangesThatMoveTheValueNotifyAndSameValueDoesNot)
{
    // The developer menu's set-up: 100..4000, 1000, whole numbers.
    slider->SetMaxValue(4000);
    EXPECT_TRUE(values.empty()); // 0 is still inside
    // Raising min above the current 0 pushes the value to 100, and that counts as a change.
    slider->SetMinValue(100);
    EXPECT_EQ(values, (std::vector<float>{100}));
    slider->SetValue(1000);
    // 1000 is already whole, so turning rounding on moves nothing and adds no entry.
    slider->SetWholeNumbers(true);
    EXPECT_EQ(values, (std::vector<float>{100, 1000}));
    slider->SetValue(1000.2f); // rounds to the same value
    EXPECT_EQ(values, (std::vector<float>{100, 1000}));
    EXPECT_TRUE(releases.empty());
}

TEST_F(SliderTest, SetWithoutNotifyMovesTheFillAndHandleButRaisesNothing)
{
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(fill->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(0.25f, 1));
    EXPECT_EQ(handle->anchorMin(), Vector2(0.25f, 0));
    EXPECT_EQ(handle->anchorMax(), Vector2(0.25f, 1));
    // The handle is centred on x = 250, so its 40 units start at 230.
    EXPECT_EQ(DrawOrder::WorldBounds(*handle), Rect(230, 100, 40, 40));

    // A new direction moves both parts at once, without a new value: 0.25 counted from the right
    // is 1 - 0.25 = 0.75, so the fill spans 0.75 to 1.
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_EQ(fill->anchorMin(), Vector2(0.75f, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(handle->anchorMin(), Vector2(0.75f, 0));

    // A Filled image on the fill shows the value by its fill amount.
    Image* image = fill->gameObject().GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    slider->SetValueWithoutNotify(0.6f);
    // The fill amount is the value itself, not mirrored, although the direction is still right to
    // left.
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
    EXPECT_TRUE(values.empty());
}

TEST_F(SliderTest, PressAndDragSetTheValueAndTheReleaseNoticeFiresOnce)
{
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);

    // At value 0 the handle lies around x = 0, so this press misses it and the value jumps to the
    // pressed point.
    EventSystem::InjectPointerDown(At(0.25f));
    EXPECT_FLOAT_EQ(slider->value(), 25);
    // The result, 25.3, rounds back to 25, so this move leaves no entry in the list.
    EventSystem::InjectPointerMove(At(0.253f)); // below the drag threshold: drags all the same
    EventSystem::InjectPointerMove(At(0.5f));
    EventSystem::InjectPointerMove(At(1.4f)); // past the end
    // Only x counts on a horizontal slider, so the extra 300 units of height still give 80.
    EventSystem::InjectPointerMove(At(0.8f) + Vector2(0, 300)); // off the slider: still dragging
    EXPECT_TRUE(releases.empty());
    EventSystem::InjectPointerUp(At(0.8f) + Vector2(0, 300));
    EXPECT_EQ(values, (std::vector<float>{25, 50, 100, 80}));
    EXPECT_EQ(releases, (std::vector<float>{80}));

    // A tap is a press and a release too; the right button does nothing.
    EventSystem::InjectClick(At(0.1f));
    EXPECT_EQ(releases, (std::vector<float>{80, 10}));
    // Had this press counted, 60 would stand in the list compared at the end of the test.
    EventSystem::InjectPointerDown(At(0.6f), 0, PointerEventData::InputButton::Right);
    EventSystem::InjectPointerUp(At(0.6f));

    // Not interactable: neither the value nor a release.
    slider->SetInteractable(false);
    EventSystem::InjectClick(At(0.9f));
    EXPECT_EQ(values, (std::vector<float>{25, 50, 100, 80, 10}));
    EXPECT_EQ(releases, (std::vector<float>{80, 10}));
}

TEST_F(SliderTest, PressOnTheHandleKeepsItsGripAndVerticalSlidersRunBottomToTop)
{
    slider->SetValueWithoutNotify(0.5f); // handle 480..520
    // The press is 10 units right of the handle's centre and that offset is kept: the value stays
    // 0.5 instead of jumping to 0.51, and a pointer at 610 puts the centre at 600, which is 0.6.
    EventSystem::InjectPointerDown(Vector2(510, 120));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EventSystem::InjectPointerMove(Vector2(610, 120));
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EventSystem::InjectPointerUp(Vector2(610, 120));
    EXPECT_EQ(releases, (std::vector<float>{0.6f}));

    GameObject& node = Box("Volume", canvas->transform(), Rect(0, 200, 40, 500));
    node.AddComponent<Image>();
    // No fill or handle is assigned, so the click is measured on the slider's own rect, y 200 to
    // 700: (300 - 200) / 500 = 0.2 from the bottom, 0.8 from the top.
    Slider& vertical = node.AddComponent<Slider>();
    vertical.SetDirection(Slider::Direction::BottomToTop);
    EventSystem::InjectClick(Vector2(20, 300));
    EXPECT_FLOAT_EQ(vertical.value(), 0.2f);
    vertical.SetDirection(Slider::Direction::TopToBottom);
    EventSystem::InjectClick(Vector2(20, 300));
    EXPECT_FLOAT_EQ(vertical.value(), 0.8f);
}

TEST_F(SliderTest, ScriptedDragByPathAndTheInspectorDump)
{
    slider->SetValueWithoutNotify(0.5f);
    // The handle's centre moves from 500 to 200, which is 0.2, and the drag ends with one release.
    EXPECT_TRUE(EventSystem::Drag("Canvas/Slider", Vector2(-300, 0)));
    EXPECT_EQ(releases, (std::vector<float>{0.2f}));

    const std::string json = UiInspector::Dump(slider->gameObject(), -1);
    EXPECT_NE(json.find("\"type\":\"Slider\""), std::string::npos) << json;
    // The search text is one unbroken run, so it fixes the order of the fields and the way 0.2 is
    // printed as well as the values.
    EXPECT_NE(json.find("\"value\":0.2,\"normalizedValue\":0.2,\"direction\":\"LeftToRight\","
                        "\"fillRect\":\"Canvas/Slider/FillArea/Fill\","
                        "\"handleRect\":\"Canvas/Slider/HandleArea/Handle\""),
              std::string::npos)
        << json;
}

}
}
