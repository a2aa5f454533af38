/*
 * Checks how key, mouse and window size events turn into action values, a pointer and screen
 * sizes. The tests call the handlers of DesktopInput directly, with no real window. Action and
 * pointer changes are queued, so a test calls InputSystem::ApplyQueued before it reads them. The
 * actions, the pointer and the screen size are static, so a key left held in one case would still
 * count in the next.
 */
#include "engine/platform/sdl/DesktopInput.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/BackKey.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

class DesktopInputTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The tests read Move and Boost from this map and do not enable it themselves. It comes
        // after the base setup, which prepares the engine state.
        InputSystem::actions().FindActionMap("Player")->Enable();
        // A 270 x 480 window on a display with two pixels per window unit.
        input.SetWindowSize(270, 480, 540, 960);
    }

    // Takes a "map/action" path. The result is dereferenced at once, so the path must name an
    // existing action.
    static InputAction& Action(const char* path) { return *InputSystem::actions().FindAction(path); }

    DesktopInput input;
};

TEST(DesktopKeyBindingsTest, EveryKeyHasOneRoleAndEveryRoleAKey)
{
    std::set<SDL_Keycode> keys;
    std::set<DesktopKey> roles;
    for (const KeyBinding& binding : DesktopKeyBindings())
    {
        // The insert reports false for a key that is already in the set, which exposes a key bound
        // twice. A role may come up again, since the left arrow and A share one.
        EXPECT_TRUE(keys.insert(binding.key).second) << "key " << binding.key << " is bound twice";
        roles.insert(binding.role);
        EXPECT_EQ(RoleOfKey(binding.key), binding.role);
    }
    // Count equals the number of roles as long as it stays last in the enum, so a new role without
    // a key fails here.
    EXPECT_EQ(roles.size(), static_cast<std::size_t>(DesktopKey::Count));
    // Q is bound to nothing, and an unbound key has no role.
    EXPECT_EQ(RoleOfKey(SDLK_q), std::nullopt);
}

TEST_F(DesktopInputTest, HeldKeysSteerTheMoveAction)
{
    struct Press
    {
        SDL_Keycode key;
        bool down;
    };
    // The presses are sent in order, and move is the value expected after the last of them.
    struct Case
    {
        const char* name;
        std::vector<Press> presses;
        Vector2 move;
    };
    // Opposite keys add up to zero. Up with D gives (1, 1), scaled to length 1 as about (0.71,
    // 0.71), so a diagonal is no stronger than a straight move.
    const Case cases[] = {
        {"left arrow", {{SDLK_LEFT, true}}, {-1.0f, 0.0f}},
        {"d", {{SDLK_d, true}}, {1.0f, 0.0f}},
        {"left and right cancel", {{SDLK_LEFT, true}, {SDLK_RIGHT, true}}, {0.0f, 0.0f}},
        {"right after left is released",
         {{SDLK_LEFT, true}, {SDLK_RIGHT, true}, {SDLK_LEFT, false}},
         {1.0f, 0.0f}},
        // Two keys of one role: the role stays held until both are up.
        {"a stays left after the arrow is up",
         {{SDLK_a, true}, {SDLK_LEFT, true}, {SDLK_LEFT, false}},
         {-1.0f, 0.0f}},
        {"both up", {{SDLK_a, true}, {SDLK_LEFT, true}, {SDLK_LEFT, false}, {SDLK_a, false}}, {0.0f, 0.0f}},
        {"up and right: a diagonal of length 1",
         {{SDLK_UP, true}, {SDLK_d, true}},
         Vector2(1.0f, 1.0f).normalized()},
        {"a release never pressed", {{SDLK_s, false}}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new object per case starts with no key held, while the action it feeds is shared by
        // all cases.
        DesktopInput fresh;
        for (const Press& press : c.presses)
            fresh.OnKey(press.key, press.down, false);
        InputSystem::ApplyQueued();
        // The value worked out from the held keys and the one that arrives at the action through
        // the queue must agree.
        EXPECT_EQ(fresh.moveValue(), c.move);
        EXPECT_EQ(Action("Player/Move").ReadValue<Vector2>(), c.move);
        // Let go of everything for the next case.
        for (const KeyBinding& binding : DesktopKeyBindings())
            fresh.OnKey(binding.key, false, false);
        // The releases are queued too. They must be applied here so that the shared action is back
        // at zero before the next case.
        InputSystem::ApplyQueued();
    }
}

TEST_F(DesktopInputTest, SpaceHoldsBoostAndEscapePressesBackOncePerPress)
{
    int backs = 0;
    auto connection = EventSystem::backPressed().Connect([&] { ++backs; });
    input.OnKey(SDLK_SPACE, true, false);
    input.OnKey(SDLK_SPACE, true, true); // auto-repeat
    input.OnKey(SDLK_ESCAPE, true, false);
    // Repeats arrive while the key stays down. If they counted, one long press of Escape would go
    // back several times.
    input.OnKey(SDLK_ESCAPE, true, true);
    InputSystem::ApplyQueued();
    EXPECT_TRUE(Action("Player/Boost").IsPressed());
    EXPECT_EQ(backs, 1);

    input.OnKey(SDLK_SPACE, false, false);
    input.OnKey(SDLK_ESCAPE, false, false);
    // The key was released in between, so this is a new press and the count goes to 2.
    input.OnKey(SDLK_ESCAPE, true, false);
    InputSystem::ApplyQueued();
    EXPECT_FALSE(Action("Player/Boost").IsPressed());
    EXPECT_EQ(backs, 2);
}

TEST_F(DesktopInputTest, WindowSizeSetsTheScreenAndTheCameras)
{
    // The size is in pixels, not window units: the 270 x 480 window of the fixture reports 540 x
    // 960.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Camera::screenWidth(), 540);
    EXPECT_EQ(Camera::screenHeight(), 960);
    // Here a window unit is one pixel, and both the screen and the cameras must follow the change.
    input.SetWindowSize(800, 600, 800, 600);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Camera::screenHeight(), 600);
}

TEST_F(DesktopInputTest, TheMouseIsATouchInScreenPixelsFromTheBottomLeft)
{
    // Window (10, 20) from the top-left is pixel (20, 960 - 40) from the bottom-left.
    EXPECT_EQ(input.ToScreen({10.0f, 20.0f}), Vector2(20.0f, 920.0f));
    input.OnPointerDown({10.0f, 20.0f});
    InputSystem::ApplyQueued();
    EXPECT_TRUE(Pointer::isPressed());
    EXPECT_EQ(Pointer::position(), Vector2(20.0f, 920.0f));

    // Only x changes: 100 units are 200 pixels, while y stays at 960 - 40 = 920.
    input.OnPointerMove({100.0f, 20.0f});
    InputSystem::ApplyQueued();
    EXPECT_TRUE(Pointer::isPressed());
    EXPECT_EQ(Pointer::position(), Vector2(200.0f, 920.0f));

    input.OnPointerUp({100.0f, 20.0f});
    input.OnPointerUp({100.0f, 20.0f}); // a second release without a press is nothing
    InputSystem::ApplyQueued();
    EXPECT_FALSE(Pointer::isPressed());
    // The release is still reported for this frame after the second, ignored one.
    EXPECT_TRUE(Pointer::wasReleasedThisFrame());
}

TEST_F(DesktopInputTest, LosingFocusLetsGoOfEveryKeyAndTheMouse)
{
    input.OnKey(SDLK_LEFT, true, false);
    input.OnKey(SDLK_SPACE, true, false);
    input.OnPointerDown({10.0f, 20.0f});
    InputSystem::ApplyQueued();
    ASSERT_TRUE(Pointer::isPressed());

    // ReleaseAll is given no position, so the mouse is released at its last known place, pixel
    // (20, 920).
    input.ReleaseAll();
    InputSystem::ApplyQueued();
    EXPECT_EQ(Action("Player/Move").ReadValue<Vector2>(), Vector2::zero);
    EXPECT_FALSE(Action("Player/Boost").IsPressed());
    EXPECT_FALSE(Pointer::isPressed());
    EXPECT_EQ(Pointer::position(), Vector2(20.0f, 920.0f)) << "let go where it was";
}

TEST_F(DesktopInputTest, AClickReachesTheButtonUnderTheMouse)
{
    // A button in the top-left corner of the screen: pixels x 0..100, y 860..960.
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& node = GameObject::Create("Button", &canvasObject.transform());
    RectTransform& rect = RectTransform::Of(node);
    // With the anchors and the pivot all at zero, the anchored position places the bottom-left
    // corner of the button. From y 860 its height of 100 ends at the top edge, 960.
    rect.SetAnchorMin(Vector2::zero);
    rect.SetAnchorMax(Vector2::zero);
    rect.SetPivot(Vector2::zero);
    rect.SetAnchoredPosition({0.0f, 860.0f});
    rect.SetSizeDelta({100.0f, 100.0f});
    node.AddComponent<Image>();
    int clicks = 0;
    node.AddComponent<Button>().onClick().AddListener([&] { ++clicks; });

    // Window (20, 20) is pixel (40, 920): on the button. Window (20, 460) is pixel (40, 40): not.
    input.OnPointerDown({20.0f, 20.0f});
    input.OnPointerUp({20.0f, 20.0f});
    input.OnPointerDown({20.0f, 460.0f});
    input.OnPointerUp({20.0f, 460.0f});
    // The clicks are counted with no ApplyQueued and no frame in between, so the handlers
    // themselves must pass the press and release on to the UI.
    EXPECT_EQ(clicks, 1);
}

}
}
