#pragma once

#include <array>
#include <optional>
#include <span>

#include <SDL2/SDL_keycode.h>

#include "engine/math/Vector2.h"

namespace engine
{

/// What a key does in the desktop game.
enum class DesktopKey
{
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    Boost,
    Back,
    Count
};

struct KeyBinding
{
    SDL_Keycode key = SDLK_UNKNOWN;
    DesktopKey role = DesktopKey::Back;
};

/// The one table of keys: arrows and A/D (W/S) steer "Player/Move", space holds "Player/Boost",
/// Escape is the back key (the UI event system's cancel).
std::span<const KeyBinding> DesktopKeyBindings();
/// The role of a key in DesktopKeyBindings; nothing for a key it does not hold.
std::optional<DesktopKey> RoleOfKey(SDL_Keycode key);

/// Turns the desktop's mouse, keys and window size into the engine's input: the mouse is the
/// touch (the UI event system's pointer 0 and InputSystem::SetPointer), the keys drive the
/// "Player" actions and the back key, and a resize sets Screen and the cameras' pixel size (the
/// canvas scaler follows Screen). Needs no window: the SDL event pump calls it, tests too.
///
/// Points arrive in window coordinates (origin top-left, y down, in the window's units) and
/// are turned into screen pixels (origin bottom-left, y up) by the last SetWindowSize.
class DesktopInput
{
public:
    /// Rows the key table may have.
    static constexpr std::size_t kMaxKeyBindings = 16;

    /// The window's size in its own units and its drawable size in pixels (larger on a
    /// high-density display). Also sets Screen and Camera's pixel size to the drawable size.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    /// A key went down (repeat: the system's auto-repeat, ignored) or up. Keys outside the
    /// table are ignored.
    void OnKey(SDL_Keycode key, bool down, bool repeat);
    /// The left mouse button; other buttons are not touches.
    void OnPointerDown(Vector2 windowPoint);
    void OnPointerMove(Vector2 windowPoint);
    void OnPointerUp(Vector2 windowPoint);

    /// Lets go of every key and of the mouse (the window lost focus, so their releases will
    /// never arrive).
    void ReleaseAll();

    /// The stick value the held keys make: x right minus left, y up minus down, scaled to
    /// length 1 on a diagonal.
    Vector2 moveValue() const;
    /// A window point in screen pixels.
    Vector2 ToScreen(Vector2 windowPoint) const;
    bool pointerDown() const { return _pointerDown; }

private:
    bool RoleHeld(DesktopKey role) const;

    /// Per row of DesktopKeyBindings: two keys share each role (an arrow and a letter), and the
    /// role stays held while either is.
    std::array<bool, kMaxKeyBindings> _keyHeld{};
    bool _pointerDown = false;
    Vector2 _lastWindowPoint;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    int _pixelHeight = 0;
};

}
