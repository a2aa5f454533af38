/*
 * Translates window events into engine input, with one held flag per key row and one flag for the
 * pointer. Key events pass through OnKey, which compares the state before and after the change and
 * reports only real changes of a role or of the move value. Pointer events pass through ToScreen
 * and then go to both InputSystem and EventSystem. SetWindowSize has to come before the first
 * pointer event, because ToScreen uses its scale and height.
 */
#include "engine/platform/sdl/DesktopInput.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine
{

namespace
{

// A row's index is also its index in _keyHeld. Give a key one row only: RoleOfKey takes the first
// match, while OnKey takes the last.
constexpr KeyBinding kBindings[] = {
    {SDLK_LEFT, DesktopKey::MoveLeft}, {SDLK_a, DesktopKey::MoveLeft}, {SDLK_RIGHT, DesktopKey::MoveRight},
    {SDLK_d, DesktopKey::MoveRight},   {SDLK_UP, DesktopKey::MoveUp},  {SDLK_w, DesktopKey::MoveUp},
    {SDLK_DOWN, DesktopKey::MoveDown}, {SDLK_s, DesktopKey::MoveDown}, {SDLK_SPACE, DesktopKey::Boost},
    {SDLK_ESCAPE, DesktopKey::Back},
};

static_assert(std::size(kBindings) <= DesktopInput::kMaxKeyBindings,
              "DesktopInput keeps one held flag per row of the key table");

constexpr const char* kMoveAction = "Player/Move";
constexpr const char* kBoostAction = "Player/Boost";

}

std::span<const KeyBinding> DesktopKeyBindings()
{
    return kBindings;
}

std::optional<DesktopKey> RoleOfKey(SDL_Keycode key)
{
    for (const KeyBinding& binding : kBindings)
    {
        if (binding.key == key)
            return binding.role;
    }
    return std::nullopt;
}

void DesktopInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight)
{
    // A window 800 units wide with 1600 pixels gives a scale of 2. A size of zero falls back to 1
    // instead of dividing by zero.
    _scaleX = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
    _scaleY = windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1.0f;
    _pixelHeight = pixelHeight;
    Screen::SetSize(pixelWidth, pixelHeight);
    Camera::SetPixelSize(pixelWidth, pixelHeight);
}

Vector2 DesktopInput::ToScreen(Vector2 windowPoint) const
{
    // Flips y as well as scaling it: with a scale of 2 and 1200 pixels of height, a window y of
    // 100 becomes 1200 - 200 = 1000.
    return {windowPoint.x * _scaleX, static_cast<float>(_pixelHeight) - windowPoint.y * _scaleY};
}

bool DesktopInput::RoleHeld(DesktopKey role) const
{
    for (std::size_t i = 0; i < std::size(kBindings); ++i)
    {
        if (kBindings[i].role == role && _keyHeld[i])
            return true;
    }
    return false;
}

Vector2 DesktopInput::moveValue() const
{
    auto held = [this](DesktopKey key) { return RoleHeld(key) ? 1.0f : 0.0f; };
    // Opposite keys cancel to 0. Right and up together give (1, 1), whose squared length of 2 is
    // scaled down to about (0.71, 0.71).
    const Vector2 sum{held(DesktopKey::MoveRight) - held(DesktopKey::MoveLeft),
                      held(DesktopKey::MoveUp) - held(DesktopKey::MoveDown)};
    // A diagonal is no stronger than a straight push, as on a stick.
    return sum.sqrMagnitude() > 1.0f ? sum.normalized() : sum;
}

void DesktopInput::ReleaseAll()
{
    // Going through OnKey sends the usual releases to the actions; rows that are not held are
    // skipped there.
    for (const KeyBinding& binding : kBindings)
        OnKey(binding.key, false, false);
    if (_pointerDown)
        OnPointerUp(_lastWindowPoint);
}

void DesktopInput::OnKey(SDL_Keycode key, bool down, bool repeat)
{
    std::size_t row = std::size(kBindings);
    for (std::size_t i = 0; i < std::size(kBindings); ++i)
    {
        if (kBindings[i].key == key)
            row = i;
    }
    // A row equal to the table size means the key was not found. A repeated state is dropped too,
    // such as a key-up that arrives after ReleaseAll.
    if (row == std::size(kBindings) || repeat || _keyHeld[row] == down)
        return;
    const DesktopKey role = kBindings[row].role;
    // The role and move value must be read before the flag changes, or there would be nothing to
    // compare with.
    const bool roleWasHeld = RoleHeld(role);
    const Vector2 moveBefore = moveValue();
    _keyHeld[row] = down;
    const bool roleHeld = RoleHeld(role);
    switch (role)
    {
    case DesktopKey::Back:
        if (roleHeld && !roleWasHeld)
            EventSystem::InjectCancel();
        break;
    case DesktopKey::Boost:
        if (roleHeld != roleWasHeld)
            roleHeld ? InputSystem::Press(kBoostAction) : InputSystem::Release(kBoostAction);
        break;
    default:
        // Pressing D while the right arrow is held leaves the value at (1, 0), so nothing is sent.
        if (moveValue() != moveBefore)
            InputSystem::SetValue(kMoveAction, moveValue());
        break;
    }
}

void DesktopInput::OnPointerDown(Vector2 windowPoint)
{
    _lastWindowPoint = windowPoint;
    const Vector2 point = ToScreen(windowPoint);
    _pointerDown = true;
    InputSystem::SetPointer(point, true);
    EventSystem::InjectPointerDown(point);
}

void DesktopInput::OnPointerMove(Vector2 windowPoint)
{
    _lastWindowPoint = windowPoint;
    const Vector2 point = ToScreen(windowPoint);
    InputSystem::SetPointer(point, _pointerDown);
    EventSystem::InjectPointerMove(point);
}

void DesktopInput::OnPointerUp(Vector2 windowPoint)
{
    // Drops a button-up whose press has already ended, for instance through ReleaseAll, so each
    // press gets one release.
    if (!_pointerDown)
        return;
    const Vector2 point = ToScreen(windowPoint);
    _pointerDown = false;
    InputSystem::SetPointer(point, false);
    EventSystem::InjectPointerUp(point);
}

}
