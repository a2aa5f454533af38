/*
 * Tests how pointer and cancel input finds its target and what the target then receives. Events
 * injected between frames are handled at once, while those injected during a frame are queued for
 * the next Input stage. A press is followed through to a click or, once it has moved far enough,
 * to a drag. The tests vary what lies on top, through masks, groups, sorting orders and covers,
 * and count the handler calls on each side. Counters are mostly locals captured by reference, so
 * they remain readable even when a click has destroyed its own button.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace engine
{
namespace
{

/// Records the drag and click events it receives.
class DragProbe final : public Behaviour,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IPointerClickHandler
{
public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override
    {
        // Summed instead of stored, so a test can compare the total with the distance from press
        // to release, however many events there were.
        deltaSum += e.delta;
        ++drags;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }

    Vector2 deltaSum = Vector2::zero;
    int begins = 0;
    int drags = 0;
    int ends = 0;
    int clicks = 0;
};

/// Injects a click from inside a frame (the Update stage).
class ClickInUpdate final : public Behaviour
{
public:
    void Update() override
    {
        // One click in total: without the flag each further frame would queue another, and the
        // queue would not be empty when the test looks at it.
        if (!done)
            EventSystem::InjectClick(point);
        done = true;
    }
    Vector2 point;
    bool done = false;
};

class EventSystemTest : public tests::UiTest
{
protected:
    /// Starts over inside one test (for tables of cases that each need a fresh tree).
    void FreshCanvas()
    {
        ResetAllStatics();
        Clock::Set(&clock);
        Debug::SetConsoleOutput(false);
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }

    // The button needs an Image, as that is what the pointer hits. The listener keeps a reference
    // to clicks, so the counter must live as long as the button can still be pressed.
    Button& CountingButton(const char* name, Transform& parent, Rect r, int& clicks)
    {
        GameObject& node = Box(name, parent, r);
        node.AddComponent<Image>();
        Button& button = node.AddComponent<Button>();
        button.onClick().AddListener([&clicks] { ++clicks; });
        return button;
    }
};

// Sends one click to a point where two buttons overlap and changes one thing about the front one
// per case. Whenever the front button is passed over, the click must arrive at the back one and
// not get lost.
TEST_F(EventSystemTest, ClickReachesTheTopmostTargetThatTakesIt)
{
    enum class Change
    {
        None,
        NoRaycastTarget,
        Inactive,
        ImageDisabled,
        GroupLetsThrough,
        Transparent,
        OutsideItsMask,
    };
    const struct
    {
        Change change;
        bool frontHit;
    } cases[] = {
        {Change::None, true},
        {Change::NoRaycastTarget, false},
        {Change::Inactive, false},
        {Change::ImageDisabled, false},
        {Change::GroupLetsThrough, false},
        {Change::Transparent, true},
        {Change::OutsideItsMask, false},
    };
    for (const auto& c : cases)
    {
        FreshCanvas();
        int backClicks = 0;
        int frontClicks = 0;
        CountingButton("Back", canvas->transform(), Rect(100, 100, 400, 400), backClicks);
        // Has no graphic, so it takes no hits itself. It is there to carry the group or the mask,
        // both of which act on the button inside it.
        GameObject& holder = Box("Holder", canvas->transform(), Rect(0, 0, 1080, 1920));
        Button& front = CountingButton("Front", holder.transform(), Rect(300, 300, 400, 400), frontClicks);
        Image& frontImage = *front.gameObject().GetComponent<Image>();
        switch (c.change)
        {
        case Change::None:
            break;
        case Change::NoRaycastTarget:
            frontImage.SetRaycastTarget(false);
            break;
        case Change::Inactive:
            front.gameObject().SetActive(false);
            break;
        case Change::ImageDisabled:
            frontImage.SetEnabled(false);
            break;
        case Change::GroupLetsThrough:
            holder.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
            break;
        case Change::Transparent:
            // Zero alpha makes the image invisible but it still takes the click; this is the one
            // change that leaves the front button on top.
            frontImage.SetColor(Color(1, 1, 1, 0));
            break;
        case Change::OutsideItsMask:
            // The holder clips to a strip that leaves the overlap out.
            RectTransform::Of(holder).SetSizeDelta(Vector2(1080, 320));
            holder.AddComponent<RectMask2D>();
            break;
        }

        // Back covers 100 to 500 and Front 300 to 700 on both axes, so 350 lies in both.
        EventSystem::InjectClick(Vector2(350, 350)); // where the two overlap
        EXPECT_EQ(frontClicks, c.frontHit ? 1 : 0) << static_cast<int>(c.change);
        EXPECT_EQ(backClicks, c.frontHit ? 0 : 1) << static_cast<int>(c.change);
    }
}

// Asks the raycast and the draw list the same question, so that what is seen on top is also what
// gets touched.
TEST_F(EventSystemTest, NestedCanvasWithOverrideSortingIsHitAndDrawnInItsLayersOrder)
{
    // Marks the cases without a second root canvas; it is compared, not used as an order.
    constexpr int kNoOtherRoot = 1000;
    const struct
    {
        const char* name;
        // With override sorting on, this order counts against other root canvases too and not just
        // inside the parent: 10 beats a root of 5, while 3 loses to it.
        int popupOrder;
        int otherRootOrder;
        const char* top;
    } cases[] = {
        {"above a later sibling", 1, kNoOtherRoot, "Popup"},
        {"below the root's own content", -1, kNoOtherRoot, "Sibling"},
        {"above another root of a lower order", 10, 5, "Popup"},
        {"below another root of a higher order", 3, 5, "Cover"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FreshCanvas();
        GameObject& popup = Box("Popup", canvas->transform(), Rect(0, 0, 200, 200));
        Canvas& layer = popup.AddComponent<Canvas>();
        layer.SetOverrideSorting(true);
        layer.SetSortingOrder(c.popupOrder);
        popup.AddComponent<Image>();
        // Created after the popup, so without the override it would lie on top of it.
        Box("Sibling", canvas->transform(), Rect(0, 0, 200, 200)).AddComponent<Image>();
        if (c.otherRootOrder != kNoOtherRoot)
        {
            Canvas& other = GameObject::Create("Other").AddComponent<Canvas>();
            other.SetSortingOrder(c.otherRootOrder);
            Box("Cover", other.transform(), Rect(0, 0, 200, 200)).AddComponent<Image>();
        }

        const std::optional<RaycastResult> hit = EventSystem::Raycast(Vector2(50, 50));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.top);
        const DrawList drawn = DrawList::BuildAll();
        ASSERT_FALSE(drawn.items.empty());
        // The last item drawn is the one on top.
        EXPECT_EQ(drawn.items.back().source->gameObject().name(), c.top);
    }
}

TEST_F(EventSystemTest, ClickListenerThatReplacesTheSceneAtOnceEndsTheGestureSafely)
{
    class CountsClicks final : public Behaviour, public IPointerClickHandler
    {
    public:
        void OnPointerClick(PointerEventData&) override { ++*calls; }
        // Points to a counter outside the component, so the result can still be read after the
        // component has been freed.
        int* calls = nullptr;
    };
    SceneManager::RegisterScene("Next", -1, [](Scene&) {});
    int clicks = 0;
    int laterHandler = 0;
    // The counting listener is added first and so runs before the one that loads the scene, which
    // is why clicks reaches 1.
    Button& button = CountingButton("Play", canvas->transform(), Rect(0, 0, 200, 200), clicks);
    button.onClick().AddListener([] { SceneManager::LoadScene("Next"); });
    // Added after the Button on the same object, so it would be next to receive the click. The
    // event system has to notice that the object is gone in the middle of its list of handlers.
    button.gameObject().AddComponent<CountsClicks>().calls = &laterHandler;

    EventSystem::InjectPointerMove(Vector2(50, 50)); // hovered: the release also sends exits
    EventSystem::InjectClick(Vector2(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(laterHandler, 0); // its object was freed by the listener before it
    // The old canvas went with its scene, so the point is empty and the second click has nothing
    // to reach. From here on button refers to a freed object and is left alone.
    EXPECT_FALSE(EventSystem::Raycast(Vector2(50, 50)).has_value());
    EventSystem::InjectClick(Vector2(50, 50));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupThatIsNotInteractableStopsTheButton)
{
    int clicks = 0;
    GameObject& panel = Box("Panel", canvas->transform(), Rect(0, 0, 500, 500));
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Button& button = CountingButton("Button", panel.transform(), Rect(100, 100, 100, 100), clicks);

    group.SetInteractable(false);
    Frames(1);
    EventSystem::InjectClick(Vector2(150, 150));
    EXPECT_EQ(clicks, 0);
    // The button's own interactable setting is not touched in this test; Disabled comes from the
    // group on its parent.
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);
    // Still hit: the group blocks the click instead of letting it reach what lies behind.
    EXPECT_TRUE(EventSystem::Raycast(Vector2(150, 150)).has_value());

    group.SetInteractable(true);
    Frames(1);
    EventSystem::InjectClick(Vector2(150, 150));
    // Switching the group back on is enough to make the button work again.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragDeltasAddUpToTheDistanceMovedAndCancelTheClick)
{
    GameObject& area = Box("Area", canvas->transform(), Rect(0, 0, 1000, 1000));
    area.AddComponent<Image>();
    DragProbe& probe = area.AddComponent<DragProbe>();

    const Vector2 press(100, 100);
    EventSystem::InjectPointerDown(press);
    // Measured from the press, the moves lie 5, about 7.8 and about 41 away, then further. The
    // drag therefore begins at the third.
    for (Vector2 p : {Vector2(103, 104), Vector2(105, 106), Vector2(140, 90), Vector2(200, 300)})
        EventSystem::InjectPointerMove(p);
    EventSystem::InjectPointerUp(Vector2(210, 320));

    // The release at (210, 320) minus the press at (100, 100). The small moves made before the
    // drag began are part of the sum; counting from the last of them, (105, 106), would give (105,
    // 214).
    EXPECT_EQ(probe.deltaSum, Vector2(110, 220));
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(probe.drags, 3); // the first two moves stay under the threshold; the release adds one
    EXPECT_EQ(probe.ends, 1);
    EXPECT_EQ(probe.clicks, 0);

    // A wobble under the threshold is still a click.
    EventSystem::InjectPointerDown(press);
    EventSystem::InjectPointerMove(press + Vector2(4, -3));
    EventSystem::InjectPointerUp(press + Vector2(4, -3));
    // The wobble is 5 long. The begin count stays at 1, so no second drag started.
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_EQ(probe.begins, 1);
}

TEST_F(EventSystemTest, InputInjectedInsideAFrameWaitsForTheNextInputStage)
{
    int clicks = 0;
    CountingButton("Button", canvas->transform(), Rect(0, 0, 200, 200), clicks);
    GameObject& driver = GameObject::Create("Driver");
    driver.AddComponent<ClickInUpdate>().point = Vector2(50, 50);

    // Update comes after the Input stage, so the click waits as two events, the press and the
    // release. The next frame handles both before its own Update.
    Frames(1); // injected in Update, after this frame's Input stage
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::queuedEventCount(), 2);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::queuedEventCount(), 0);
}

TEST_F(EventSystemTest, ClickAndDragByPath)
{
    int clicks = 0;
    GameObject& menu = Box("Menu", canvas->transform(), Rect(0, 0, 1080, 1920));
    CountingButton("PlayButton", menu.transform(), Rect(400, 800, 200, 100), clicks);
    GameObject& area = Box("DragArea", menu.transform(), Rect(0, 0, 1080, 400));
    area.AddComponent<Image>();
    DragProbe& probe = area.AddComponent<DragProbe>();
    LogRecorder log;

    EXPECT_TRUE(EventSystem::Click("Canvas/Menu/PlayButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::Drag("Canvas/Menu/DragArea", Vector2(-120, 40)));
    // The click before went to the button, so this sum comes from the one drag.
    EXPECT_EQ(probe.deltaSum, Vector2(-120, 40));

    // A path that leads nowhere returns false and logs a warning that names the path.
    EXPECT_FALSE(EventSystem::Click("Canvas/Menu/Missing"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "[EventSystem] Click: no node at 'Canvas/Menu/Missing'"));

    // Covered: the click goes to the cover, and the call says so.
    GameObject& cover = Box("Cover", canvas->transform(), Rect(0, 0, 1080, 1920));
    // The cover is the later sibling of Menu and fills the screen, so it lies over the button. It
    // needs the Image to be hit, and has no click handler of its own.
    cover.AddComponent<Image>();
    EXPECT_FALSE(EventSystem::Click("Canvas/Menu/PlayButton"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverUiIsReportedWhileTheFingerIsDownOnIt)
{
    GameObject& panel = Box("Panel", canvas->transform(), Rect(0, 0, 300, 300));
    panel.AddComponent<Image>();

    // Uses pointer 3 to tell the overloads apart: the call without an id is true although pointer
    // 0 is not down, while the call with an id answers for that pointer alone.
    EventSystem::InjectPointerDown(Vector2(100, 100), 3);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EventSystem::InjectPointerUp(Vector2(100, 100), 3);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    // Outside the 300 by 300 panel: being down is not enough, the pointer must also be over
    // something.
    EventSystem::InjectPointerDown(Vector2(800, 800));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// A cancel is offered to the selected object first and then raised as the global notice, unless
// the handler has marked the event as used.
TEST_F(EventSystemTest, CancelGoesToTheSelectedObjectThenToTheGlobalBackNotice)
{
    class UsesCancel final : public Behaviour, public ICancelHandler
    {
    public:
        void OnCancel(BaseEventData& e) override
        {
            ++cancels;
            if (consume)
                e.Use();
        }
        int cancels = 0;
        bool consume = false;
    };
    int backs = 0;
    Connection connection = EventSystem::backPressed().Connect([&backs] { ++backs; });
    GameObject& popup = Box("Popup", canvas->transform(), Rect(0, 0, 100, 100));
    UsesCancel& handler = popup.AddComponent<UsesCancel>();

    EventSystem::InjectCancel(); // nothing selected: only the global notice
    EXPECT_EQ(backs, 1);

    // Selected by call, since the popup has no graphic that a click could hit.
    EventSystem::SetSelectedGameObject(&popup);
    EventSystem::InjectCancel();
    EXPECT_EQ(handler.cancels, 1);
    // The handler saw the event but did not use it, so the global notice was raised as well.
    EXPECT_EQ(backs, 2);

    handler.consume = true;
    EventSystem::InjectCancel();
    EXPECT_EQ(handler.cancels, 2);
    // Use() stopped the event at the handler: its own count went up while the global one stayed at
    // 2.
    EXPECT_EQ(backs, 2);
}

}
}
