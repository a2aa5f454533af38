/*
 * Turns injected input into calls on UI handlers. The Inject functions build a queued event and
 * pass it to Submit, which stores it and, when the loop allows, runs the queue; Process then sends
 * each event to the step for its kind. Pointer steps hit test the position, update hover and call
 * handlers through ExecuteEvents, keeping press and drag progress per pointer id, while submit,
 * cancel and text go to the selected object. All of this shares one lazily built State, whose two
 * stage markers tell Submit when input may run at once.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/text/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInspector.h"

namespace engine
{
namespace
{
constexpr float kDoubleClickSeconds = 0.3f;

enum class EventKind
{
    Down,
    Move,
    Up,
    Scroll,
    Submit,
    Cancel,
    Text,
};

struct QueuedEvent
{
    EventKind kind = EventKind::Move;
    Vector2 position = Vector2::zero;
    Vector2 scrollDelta = Vector2::zero;
    int pointerId = 0;
    PointerEventData::InputButton button = PointerEventData::InputButton::Left;
    std::string text;
};

// Entries stay in the map after a release, so the next press can still compare its target and time
// with the last click, and the next move can compute a delta from the last position.
struct PointerState
{
    PointerEventData data;
    /// The hit object and its ancestors that received pointer-enter, deepest first.
    std::vector<Ref<GameObject>> hovered;
    /// The press handler of the last press, for counting double clicks.
    Ref<GameObject> lastPress;
    bool down = false;
    // False until the first down or move, so that the first delta is zero and not a jump from the
    // default position.
    bool seen = false;
};

/// Runs the queue at the start of the Input stage and marks the stage as open until its end,
/// so that input injected by other Input-stage systems is handled in the same frame.
class StageMarker final : public ILoopSystem
{
public:
    explicit StageMarker(bool opens) : _opens(opens) {}
    void RunStage(LoopStage stage) override;

private:
    bool _opens;
};

// Lives on the heap behind a unique_ptr because the loop is given the addresses of opener and
// closer, which must not move while they are registered.
struct State
{
    std::map<int, PointerState> pointers;
    // Events already run stay at the front until the pass ends; see ProcessQueuedInput.
    std::vector<QueuedEvent> queue;
    // Scratch list for RaycastFirst, refilled on each call and kept here to reuse its storage.
    std::vector<DrawOrder::Entry> entries;
    Ref<GameObject> selected;
    Signal<> backPressed;
    StageMarker opener{true};
    StageMarker closer{false};
    float dragThreshold = 10.0f;
    bool inInputStage = false;
    bool processing = false;
    // Set while select and deselect handlers run, which makes a nested selection change
    // detectable.
    bool selectionGuard = false;
};

// Built at first use, when its stage markers join the loop, and dropped by the reset.
ProcessState<std::unique_ptr<State>> g_state{[](std::unique_ptr<State>& state) {
    // The markers must leave the loop before the State that contains them is destroyed, or the
    // loop would be left with dangling pointers.
    if (state)
    {
        Loop::RemoveSystem(&state->opener);
        Loop::RemoveSystem(&state->closer);
    }
    state.reset();
}};

State& S()
{
    std::unique_ptr<State>& state = *g_state;
    if (!state)
    {
        state = std::make_unique<State>();
        Loop::AddSystem(LoopStage::Input, &state->opener, EventSystem::kInputOrder);
        // The highest possible order puts the closer behind the other Input systems, so the window
        // for immediate handling spans everything between kInputOrder and the end of the stage.
        Loop::AddSystem(LoopStage::Input, &state->closer, std::numeric_limits<int>::max());
    }
    return *state;
}

void Process(const QueuedEvent& e);

void StageMarker::RunStage(LoopStage stage)
{
    if (stage != LoopStage::Input)
        return;
    State& s = S();
    if (_opens)
    {
        // The backlog runs before the window opens. Events that handlers inject meanwhile are
        // still picked up by this same pass, since the processing flag keeps them in the queue.
        EventSystem::ProcessQueuedInput();
        s.inInputStage = true;
    }
    else
    {
        s.inInputStage = false;
    }
}

void Submit(const QueuedEvent& e)
{
    State& s = S();
    // Always through the queue, so order holds and an event injected by a handler runs
    // after the event being handled, not inside it.
    s.queue.push_back(e);
    // During a pass the running loop will reach the new event by itself. Inside a frame but
    // outside the window the event waits for the opener's next run.
    if (!s.processing && (!Loop::IsInFrame() || s.inInputStage))
        EventSystem::ProcessQueuedInput();
}

// Returns the topmost hit. With `all` null it stops there; otherwise it goes on through the list
// and appends every hit to `all`, numbering them from 0 at the top. Elements already in `all` are
// kept.
std::optional<RaycastResult> RaycastFirst(Vector2 position, std::vector<RaycastResult>* all)
{
    State& s = S();
    // Collected per call: the tree may change between events. Scanned from the top.
    s.entries.clear();
    DrawOrder::CollectAll(s.entries);
    std::optional<RaycastResult> first;
    int index = 0;
    // Entries come in drawing order, so the last one drawn is on top and the scan runs backwards.
    for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it)
    {
        Graphic* graphic = it->graphic;
        // A graphic that fails one of these tests is skipped without using up an index, so
        // whatever lies below it can still be the first hit.
        if (!graphic->raycastTarget() || !DrawOrder::InsideClip(*it, position) ||
            !graphic->Raycast(position) || !BlocksRaycasts(graphic->gameObject()))
            continue;
        RaycastResult hit;
        hit.gameObject = &graphic->gameObject();
        hit.graphic = graphic;
        hit.screenPosition = position;
        hit.index = index++;
        if (all == nullptr)
            return hit;
        if (!first)
            first = hit;
        all->push_back(hit);
    }
    return first;
}

bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* node)
{
    for (const GameObject* o = node; o != nullptr; o = o->parentObject())
    {
        if (o == ancestor)
            return true;
    }
    return false;
}

// Handlers may free objects at once (an immediate scene load from a click, in a test or at
// start-up), so nothing below keeps a raw pointer across a handler call: objects are named by
// Refs and looked up again after every call.

void UpdateHover(PointerState& p, GameObject* target)
{
    PointerEventData& data = p.data;
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = target; o != nullptr; o = o->parentObject())
        chain.emplace_back(o);
    const auto contains = [](const std::vector<Ref<GameObject>>& refs, const GameObject* o) {
        return std::any_of(refs.begin(), refs.end(),
                           [o](const Ref<GameObject>& r) { return r.TryGet() == o; });
    };
    // Exits first (deepest first), for what is no longer under the pointer.
    std::vector<Ref<GameObject>> stillHovered;
    for (const Ref<GameObject>& ref : p.hovered)
    {
        GameObject* o = ref.TryGet();
        if (o == nullptr)
            continue;
        // Both calls to contains pass a non-null object, so a Ref whose object is gone cannot
        // match by accident.
        if (contains(chain, o))
        {
            stillHovered.push_back(ref);
            continue;
        }
        ExecuteEvents::Execute<IPointerExitHandler>(o,
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Set between the two rounds: exit handlers still see the previous pointerEnter, enter
    // handlers the new one.
    data.pointerEnter = chain.empty() ? Ref<GameObject>() : chain.front();
    std::vector<Ref<GameObject>> hovered;
    for (const Ref<GameObject>& ref : chain)
    {
        GameObject* o = ref.TryGet();
        if (o == nullptr)
            continue;
        if (!contains(stillHovered, o))
            ExecuteEvents::Execute<IPointerEnterHandler>(
                o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        hovered.push_back(ref);
    }
    // Replaced only after all handlers have run. Objects freed on the way were skipped above and
    // drop out here.
    p.hovered = std::move(hovered);
}

void RaycastInto(PointerEventData& data)
{
    std::optional<RaycastResult> hit = RaycastFirst(data.position, nullptr);
    if (hit)
        data.pointerCurrentRaycast = *hit;
    else
        data.pointerCurrentRaycast.Clear();
}

GameObject* CurrentHit(const PointerEventData& data)
{
    return data.pointerCurrentRaycast.gameObject.TryGet();
}

// Handles hover for any pointer and, for a pressed one with a drag target, the start and progress
// of the drag. ProcessUp also calls it to catch up with a release at another position.
void ProcessMove(PointerState& p, Vector2 position)
{
    PointerEventData& data = p.data;
    data.Reset();
    // Must come before the position is overwritten, as data.position still holds the previous
    // point here.
    data.delta = p.seen ? position - data.position : Vector2::zero;
    data.position = position;
    p.seen = true;
    RaycastInto(data);
    UpdateHover(p, CurrentHit(data));
    if (!p.down || data.pointerDrag.TryGet() == nullptr)
        return;
    if (!data.dragging)
    {
        const float threshold = S().dragThreshold;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // >= 100 and starts the drag, while (6, 7) gives 85 and does not. A handler that cleared
        // useDragThreshold gets its drag on the first move, whatever the distance.
        const bool started = !data.useDragThreshold ||
                             (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (!started)
            return;
        // The first drag event carries the whole way since the press.
        data.delta = data.position - data.pressPosition;
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.TryGet(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the call, so OnBeginDrag still sees dragging as false. The same move then
        // falls through to OnDrag below.
        data.dragging = true;
        // A drag is never a click, even for an object that handles both.
        data.eligibleForClick = false;
    }
    if (GameObject* press = data.pointerPress.TryGet();
        press != nullptr && press != data.pointerDrag.TryGet())
    {
        // Someone else drags: the press ends here, without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Clearing the press keeps ProcessUp from sending a second pointer-up to this object.
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.TryGet(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void ProcessUp(PointerState& p, Vector2 position);

// Starts a press: refreshes hover, resets the press data, settles the selection, then finds the
// pressed object and the drag target. The order matters, because down handlers may read the press
// data and may change the selection.
void ProcessDown(PointerState& p, Vector2 position, PointerEventData::InputButton button)
{
    // A second down without an up first finishes the old press at its last position, so its object
    // still gets pointer-up and, if dragging, end-drag.
    if (p.down)
        ProcessUp(p, p.data.position);
    PointerEventData& data = p.data;
    data.Reset();
    data.button = button;
    data.delta = p.seen ? position - data.position : Vector2::zero;
    data.position = position;
    p.seen = true;
    RaycastInto(data);
    UpdateHover(p, CurrentHit(data));

    data.eligibleForClick = true;
    // Enter and exit handlers above saw the real movement; handlers of the press itself see none.
    data.delta = Vector2::zero;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    p.down = true;

    // Pressing anything that is not the selected object (or inside it) clears the selection.
    State& s = S();
    // Done before pointer-down, so a handler that selects its own object there is not undone. When
    // nothing is selected and the hit has no select handler, both sides are null and nothing
    // happens.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(CurrentHit(data)) != s.selected.TryGet())
        EventSystem::SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        CurrentHit(data), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the nearest click handler counts as pressed, since ProcessUp clicks
    // only an object recorded as the press.
    if (pressed == nullptr)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(CurrentHit(data));

    const float now = Time::unscaledTime();
    // clickTime is set when a click completes, so the gap runs from that release to this press. A
    // release at 5.0 s and a press at 5.2 s on the same object give a count of 2; a press at 5.4 s
    // starts again at 1. The null test stops two presses on nothing, or on a freed object, from
    // matching.
    if (pressed != nullptr && pressed == p.lastPress.TryGet() && now - data.clickTime < kDoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    p.lastPress = pressed;
    data.pointerPress = pressed;
    data.rawPointerPress = data.pointerCurrentRaycast.gameObject;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(CurrentHit(data));
    // The last chance to clear useDragThreshold, which was set to true above for every press.
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.TryGet(),
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Ends a press in a fixed order: catch up with the position, pointer-up, click or drop, end-drag,
// clear the press data, leave hover. A pointer that is not down is left untouched.
void ProcessUp(PointerState& p, Vector2 position)
{
    if (!p.down)
        return;
    PointerEventData& data = p.data;
    // A release elsewhere counts as a move first. Down at (0, 0) and up at (20, 0) on a draggable
    // object with a threshold of 10 still sends begin-drag and drag, and therefore no click.
    if (position != data.position)
        ProcessMove(p, position);
    data.Reset();
    data.delta = Vector2::zero;

    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.TryGet(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* press = data.pointerPress.TryGet();
    // The click needs the same object at both ends. If the press was recorded on a child that has
    // only a down handler, a click handler on its parent does not match and is not called.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(CurrentHit(data));
    if (press != nullptr && press == clickHandler && data.eligibleForClick)
    {
        data.clickTime = Time::unscaledTime();
        ExecuteEvents::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    else if (data.pointerDrag.TryGet() != nullptr && data.dragging)
    {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(CurrentHit(data),
                                                      [&](IDropHandler& h) { h.OnDrop(data); });
    }
    // Comes after the drop, with dragging and pointerDrag still set, so the handler can read both.
    if (data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.TryGet(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });

    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    p.down = false;
    // A lifted finger hovers nothing.
    data.pointerCurrentRaycast.Clear();
    UpdateHover(p, nullptr);
}

// Uses event data of its own, so scrolling changes no pointer's hover, press or last position.
void ProcessScroll(Vector2 position, Vector2 scrollDelta)
{
    PointerEventData data;
    data.position = position;
    data.scrollDelta = scrollDelta;
    RaycastInto(data);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.TryGet(),
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
}

void Process(const QueuedEvent& e)
{
    State& s = S();
    switch (e.kind)
    {
    case EventKind::Down:
        ProcessDown(s.pointers[e.pointerId], e.position, e.button);
        break;
    case EventKind::Move:
        ProcessMove(s.pointers[e.pointerId], e.position);
        break;
    case EventKind::Up:
        // Looked up with find, so that an up for an unknown id creates no pointer entry. Down and
        // Move create theirs on demand.
        if (auto it = s.pointers.find(e.pointerId); it != s.pointers.end())
            ProcessUp(it->second, e.position);
        break;
    case EventKind::Scroll:
        ProcessScroll(e.position, e.scrollDelta);
        break;
    case EventKind::Submit:
    {
        BaseEventData data;
        data.SetSelectedObject(s.selected.TryGet());
        ExecuteEvents::Execute<ISubmitHandler>(s.selected.TryGet(),
                                               [&](ISubmitHandler& h) { h.OnSubmit(data); });
        break;
    }
    case EventKind::Text:
    {
        TextInputEventData data;
        data.SetSelectedObject(s.selected.TryGet());
        data.text = e.text;
        ExecuteEvents::Execute<ITextInputHandler>(s.selected.TryGet(),
                                                  [&](ITextInputHandler& h) { h.OnTextInput(data); });
        break;
    }
    case EventKind::Cancel:
    {
        BaseEventData data;
        data.SetSelectedObject(s.selected.TryGet());
        ExecuteEvents::Execute<ICancelHandler>(s.selected.TryGet(),
                                               [&](ICancelHandler& h) { h.OnCancel(data); });
        // The signal fires unless a handler marked the event as used, which includes the case
        // where nothing is selected.
        if (!data.used())
            Guarded([&] { s.backPressed.Invoke(); });
        break;
    }
    }
}

/// The centre of a node in screen pixels, from its world corners.
Vector2 CentreOf(GameObject& node)
{
    std::array<Vector3, 4> corners;
    RectTransform::Of(node).GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

/// Finds the node, checks what a hit test finds at its centre, logs the usual warnings.
GameObject* Target(std::string_view action, std::string_view path, Vector2& centre, bool& reachable)
{
    GameObject* node = UiInspector::Find(path);
    if (node == nullptr)
    {
        Debug::LogWarning(Format("[EventSystem] {0}: no node at '{1}'", action, path));
        return nullptr;
    }
    centre = CentreOf(*node);
    std::optional<RaycastResult> hit = RaycastFirst(centre, nullptr);
    // A hit on a descendant counts too, such as a label drawn over its button.
    reachable = hit && IsSelfOrAncestor(node, hit->gameObject.TryGet());
    if (!reachable)
    {
        const std::string what =
            hit ? Format("'{0}'", UiInspector::PathOf(*hit->gameObject.TryGet())) : "nothing";
        Debug::LogWarning(
            Format("[EventSystem] {0}: '{1}' is not hit at its centre ({2} is)", action, path, what));
    }
    return node;
}
}

float EventSystem::pixelDragThreshold()
{
    return S().dragThreshold;
}

void EventSystem::SetPixelDragThreshold(float pixels)
{
    // Clamped because the threshold is squared when compared: -10 would otherwise act like 10. At
    // 0 the first move after a press starts the drag.
    S().dragThreshold = std::max(0.0f, pixels);
}

void EventSystem::InjectPointerDown(Vector2 position, int pointerId, PointerEventData::InputButton button)
{
    Submit({EventKind::Down, position, Vector2::zero, pointerId, button, {}});
}

void EventSystem::InjectPointerMove(Vector2 position, int pointerId)
{
    Submit({EventKind::Move, position, Vector2::zero, pointerId, PointerEventData::InputButton::Left, {}});
}

void EventSystem::InjectPointerUp(Vector2 position, int pointerId)
{
    Submit({EventKind::Up, position, Vector2::zero, pointerId, PointerEventData::InputButton::Left, {}});
}

void EventSystem::InjectClick(Vector2 position, int pointerId)
{
    // Each call submits by itself, so when events run at once the handlers of the down have
    // finished before the up is queued.
    InjectPointerDown(position, pointerId);
    InjectPointerUp(position, pointerId);
}

void EventSystem::InjectScroll(Vector2 position, Vector2 scrollDelta)
{
    Submit({EventKind::Scroll, position, scrollDelta, 0, PointerEventData::InputButton::Left, {}});
}

void EventSystem::InjectSubmit()
{
    Submit({EventKind::Submit, Vector2::zero, Vector2::zero, 0, PointerEventData::InputButton::Left, {}});
}

void EventSystem::InjectCancel()
{
    Submit({EventKind::Cancel, Vector2::zero, Vector2::zero, 0, PointerEventData::InputButton::Left, {}});
}

void EventSystem::InjectText(std::string_view text)
{
    if (text.empty())
        return;
    QueuedEvent e;
    e.kind = EventKind::Text;
    e.text = std::string(text);
    Submit(e);
}

bool EventSystem::Click(std::string_view path)
{
    Vector2 centre;
    bool reachable = false;
    if (Target("Click", path, centre, reachable) == nullptr)
        return false;
    InjectClick(centre);
    // Judged by the hit test made before the click was injected. It does not tell whether a
    // handler ran, and mid-frame the click may still be waiting in the queue.
    return reachable;
}

bool EventSystem::Drag(std::string_view path, Vector2 delta, int steps)
{
    Vector2 centre;
    bool reachable = false;
    if (Target("Drag", path, centre, reachable) == nullptr)
        return false;
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    InjectPointerDown(centre);
    // With a delta of (80, 0) and 4 steps the moves land at 20, 40, 60 and 80. The last fraction
    // is exactly 1, so the release is at the same point as the last move.
    for (int i = 1; i <= steps; ++i)
        InjectPointerMove(centre + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    InjectPointerUp(centre + delta);
    return reachable;
}

bool EventSystem::IsPointerOverGameObject()
{
    // Reads the hit stored by each pointer's last event and makes no new hit test. A released
    // pointer has its hit cleared and does not count until it moves or presses again.
    for (const auto& [id, p] : S().pointers)
    {
        if (p.data.pointerCurrentRaycast.isValid())
            return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId)
{
    const State& s = S();
    auto it = s.pointers.find(pointerId);
    return it != s.pointers.end() && it->second.data.pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId)
{
    const State& s = S();
    auto it = s.pointers.find(pointerId);
    // Points into the map, where adding other pointers does not move it. Later events change the
    // data in place, and a reset ends its lifetime.
    return it != s.pointers.end() ? &it->second.data : nullptr;
}

GameObject* EventSystem::currentSelectedGameObject()
{
    return S().selected.TryGet();
}

void EventSystem::SetSelectedGameObject(GameObject* gameObject)
{
    State& s = S();
    if (s.selectionGuard)
    {
        Debug::LogError("[EventSystem] Selection changed from inside a select or deselect handler; ignored");
        return;
    }
    GameObject* old = s.selected.TryGet();
    // Selecting the current object again sends no events.
    if (old == gameObject)
        return;
    s.selectionGuard = true;
    BaseEventData data;
    data.SetSelectedObject(gameObject);
    // Deselect handlers still find the old object as the current selection, while the event data
    // already names the new one.
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    s.selected = gameObject;
    ExecuteEvents::Execute<ISelectHandler>(gameObject, [&](ISelectHandler& h) { h.OnSelect(data); });
    s.selectionGuard = false;
}

Signal<>& EventSystem::backPressed()
{
    return S().backPressed;
}

std::optional<RaycastResult> EventSystem::Raycast(Vector2 screenPosition)
{
    return RaycastFirst(screenPosition, nullptr);
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results)
{
    RaycastFirst(screenPosition, &results);
}

void EventSystem::ProcessQueuedInput()
{
    State& s = S();
    // A handler that calls this during a pass returns at once; the outer loop goes on with the
    // queue.
    if (s.processing)
        return;
    s.processing = true;
    std::size_t done = 0;
    try
    {
        // Handlers may inject more; those run in this pass too, after the ones before them.
        while (done < s.queue.size())
        {
            // Copied, since a handler may inject an event and make the vector reallocate. `done`
            // advances before the call, so an event that throws counts as run: if the third of
            // five throws, three are erased and two remain.
            const QueuedEvent e = s.queue[done++];
            Process(e);
        }
    }
    catch (...)
    {
        // An assertion failure in a handler: drop what ran, keep the rest for later.
        s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(done));
        s.processing = false;
        throw;
    }
    s.queue.clear();
    s.processing = false;
}

int EventSystem::queuedEventCount()
{
    // During a pass this includes the events already run, as they are removed only at its end.
    return static_cast<int>(S().queue.size());
}

void EventSystem::ResetForTests()
{
    // The next call to S() builds a fresh State and registers its markers again.
    g_state.ResetNow();
}

}
