#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine
{

class GameObject;

/// The process-wide event system: hit testing, pointer, drag, scroll, submit and cancel
/// events, and the selected object. There is one, whatever the scenes: the UI of every loaded
/// scene (and of the kept-across-loads scene) is hit tested together, in drawing order
/// (DrawOrder::CollectAll: nested canvases with overrideSorting sort among the root canvases).
///
/// Input arrives by injection, from the platform's input layer, tests or scripted play.
/// It is processed in LoopStage::Input: injected outside a frame (tests, start-up) or during
/// the Input stage, at once; injected anywhere else in a frame, queued and processed at the
/// start of the next Input stage, in the order injected.
///
/// Hit testing (Raycast): the topmost enabled Graphic with raycastTarget on an active object
/// whose rect contains the point, inside every RectMask2D/Mask above it, and not under a
/// CanvasGroup that lets raycasts pass (blocksRaycasts false). A graphic drawn at alpha 0 (or
/// under a group at alpha 0) is still hit, as a transparent click catcher should be.
///
/// Pointer events go to the hit object or its nearest ancestor with a live handler of that
/// kind (see ExecuteEvents). Sequence for one pointer:
///   down   pointer-enter as the pointer arrives, pointer-down, then the potential-drag notice
///          to the object that would drag;
///   move   enter/exit as the object under the pointer changes; while down, begin-drag once
///          the pointer has moved pixelDragThreshold from the press, then a drag per move
///          (a drag cancels the click; a pressed object other than the dragged one receives
///          its pointer-up at once);
///   up     pointer-up to the pressed object, click when released over the same click
///          handler without a drag, else drop under the pointer; end-drag; then pointer-exit
///          (a lifted finger hovers nothing).
class EventSystem
{
public:
    EventSystem() = delete;

    /// Order of the event system within LoopStage::Input: before the default order 0, so
    /// input code of the same frame already sees IsPointerOverGameObject for this frame.
    static constexpr int kInputOrder = -1000;

    /// Distance in screen pixels a pressed pointer travels before a drag begins (default 10).
    static float pixelDragThreshold();
    static void SetPixelDragThreshold(float pixels);

    static void InjectPointerDown(Vector2 position, int pointerId = 0,
                                  PointerEventData::InputButton button = PointerEventData::InputButton::Left);
    /// A move of a pressed pointer drags; a move of a pointer that is up hovers.
    static void InjectPointerMove(Vector2 position, int pointerId = 0);
    /// Moves to `position` first when the pointer is elsewhere. Ignored for a pointer that is up.
    static void InjectPointerUp(Vector2 position, int pointerId = 0);
    /// Down and up at the same point.
    static void InjectClick(Vector2 position, int pointerId = 0);
    /// A scroll (wheel) event at the point, to the nearest IScrollHandler.
    static void InjectScroll(Vector2 position, Vector2 scrollDelta);
    /// The submit key: ISubmitHandler of the selected object.
    static void InjectSubmit();
    /// The cancel or back key: ICancelHandler of the selected object, then backPressed()
    /// unless a handler used the event (a focused InputField does).
    static void InjectCancel();
    /// Typed text (UTF-8) for the selected object's ITextInputHandler (an InputField being
    /// edited): '\b' is the backspace key, '\n' or '\r' the return key. Empty text is ignored.
    static void InjectText(std::string_view text);

    /// Clicks at the centre of the node found by path (see UiInspector::Find). Returns true when
    /// the node exists and is what the hit test finds there (itself or a node below it); the click
    /// is injected whenever the node exists, so a covered node's cover receives it. Logs a warning
    /// when there is no such node or it is covered.
    static bool Click(std::string_view path);
    /// Presses at the centre of the node, moves by `delta` in `steps` equal moves and releases.
    /// The result is as for Click.
    static bool Drag(std::string_view path, Vector2 delta, int steps = 4);

    /// True when some pointer (down, or hovering) is over an object that a hit test finds.
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(int pointerId);

    /// The pointer's data as last processed, or null for a pointer never seen.
    static const PointerEventData* GetPointerEventData(int pointerId);

    static GameObject* currentSelectedGameObject();
    /// Sends deselect to the old and select to the new object. A change requested from inside
    /// a select or deselect handler is refused with an error.
    static void SetSelectedGameObject(GameObject* gameObject);

    /// The back key as a notice for screens that listen globally (after the selected
    /// object's cancel handler).
    static Signal<>& backPressed();

    /// The topmost hit at a screen point, or nothing.
    static std::optional<RaycastResult> Raycast(Vector2 screenPosition);
    /// Every hit at a screen point, topmost first (results are appended).
    static void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);

    /// Runs queued input now (the Input stage does this).
    static void ProcessQueuedInput();
    static int queuedEventCount();

    static void ResetForTests();
};

}
