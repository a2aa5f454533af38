#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine
{

class Graphic;

/// What a hit test found: the graphic, its object, and where the point was.
struct RaycastResult
{
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition = Vector2::zero;
    /// Position in the drawing order of the hit test that found it; 0 is the topmost.
    int index = 0;

    bool isValid() const { return gameObject.TryGet() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

/// Data passed to every event handler. A handler may Use() it: the event system then stops
/// passing it on (e.g. a used cancel event does not reach the global back notice).
class BaseEventData
{
public:
    virtual ~BaseEventData() = default;

    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

    /// The object selected when the event was sent (submit and cancel go to it).
    GameObject* selectedObject() const { return _selected.TryGet(); }
    void SetSelectedObject(GameObject* value) { _selected = value; }

private:
    Ref<GameObject> _selected;
    bool _used = false;
};

/// One pointer (a finger or a mouse button) as the event system tracks it between its press
/// and its release. Positions are screen pixels (origin bottom-left, y up).
class PointerEventData final : public BaseEventData
{
public:
    enum class InputButton
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position = Vector2::zero;
    /// Movement since the previous event of this pointer. The first drag event (and the
    /// begin-drag event) carries the whole movement since the press, so the drag deltas of
    /// one gesture always add up to position - pressPosition.
    Vector2 delta = Vector2::zero;
    Vector2 pressPosition = Vector2::zero;
    /// Wheel or two-finger scroll amount of a scroll event.
    Vector2 scrollDelta = Vector2::zero;

    /// The object that received the press (the click handler, or failing that the raw hit).
    Ref<GameObject> pointerPress;
    /// The object the press hit, whether or not it handles anything.
    Ref<GameObject> rawPointerPress;
    /// The object receiving drag events (it handles IDragHandler).
    Ref<GameObject> pointerDrag;
    /// The object under the pointer that received pointer-enter.
    Ref<GameObject> pointerEnter;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    /// True from the press until a drag starts or the pointer is released elsewhere.
    bool eligibleForClick = false;
    bool dragging = false;
    /// False: dragging starts with the first move (an IInitializePotentialDragHandler may clear it).
    bool useDragThreshold = true;
    int clickCount = 0;
    /// Unscaled time of the last click of this pointer.
    float clickTime = 0.0f;
};

/// Typed text for the selected object (see EventSystem::InjectText). UTF-8, with the control
/// characters of the usual text-input stream: '\b' is the backspace key, '\n' or '\r' the return
/// key.
class TextInputEventData final : public BaseEventData
{
public:
    std::string text;
};

}
