/*
 * Turns a finger's screen position into a stick value and moves the ring and knob to match. A
 * touch places the ring and announces the press, drags recompute the value, and lifting the finger
 * announces the release and then sends zero. CalculateValue does the geometry and SetValue is the
 * one way out for values. _lastPointerPosition doubles as the held flag: the drag, release and
 * LateUpdate steps do nothing while it is empty.
 */
#include "gameplay/input/OnScreenStick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/input/InputManager.h"

namespace snowsling
{

void OnScreenStick::Construct(InputManager& inputManager)
{
    _inputManager = engine::Ref<InputManager>(&inputManager);
}

void OnScreenStick::Press()
{
    if (InputManager* input = _inputManager.TryGet())
        input->StickPress();
}

void OnScreenStick::Release()
{
    if (InputManager* input = _inputManager.TryGet())
        input->StickRelease();
}

void OnScreenStick::SetBase(engine::RectTransform* ring)
{
    _base = engine::Ref<engine::RectTransform>(ring);
    if (ring != nullptr)
        _range = ring->rect().width * 0.5f;
}

void OnScreenStick::SetStick(engine::RectTransform* knob)
{
    _stick = engine::Ref<engine::RectTransform>(knob);
}

void OnScreenStick::Awake()
{
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr)
        group = &gameObject().AddComponent<engine::CanvasGroup>();
    _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
    _rectTransform = engine::Ref<engine::RectTransform>(&rect);
    _basePosition = rect.anchoredPosition();
    // Measures the ring again on waking; with a ring set, this replaces a range given earlier
    // through SetRange.
    if (engine::RectTransform* ring = _base.TryGet())
        _range = ring->rect().width * 0.5f;
    SetAlphaNow(0.0f);
}

void OnScreenStick::OnPointerDown(engine::PointerEventData& eventData)
{
    SetAlphaNow(1.0f);
    if (engine::RectTransform* ring = _base.TryGet())
        ring->SetPosition(engine::Vector3(eventData.position.x, eventData.position.y, 0.0f));
    // Must be set before OnDrag is called below, which ignores the event while this is empty.
    _lastPointerPosition = eventData.position;
    _startPosition = eventData.position;
    // The press goes out before the first value. That value is zero, because the ring, or
    // _startPosition without one, now lies under the finger.
    Press();
    OnDrag(eventData);
}

void OnScreenStick::OnInitializePotentialDrag(engine::PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

void OnScreenStick::OnDrag(engine::PointerEventData& eventData)
{
    if (!_lastPointerPosition)
        return; // a drag of a finger that went down elsewhere
    _lastPointerPosition = eventData.position;
    // Every drag event restarts the resting time that LateUpdate waits for.
    _lastDragTime = engine::Time::time();
    CalculateValue(eventData.position);
}

void OnScreenStick::OnPointerUp(engine::PointerEventData&)
{
    if (!_lastPointerPosition)
        return;
    Release();
    GoHome();
    SetValue(engine::Vector2::zero);
    // Stops an earlier fade so that only one tween drives the group's alpha.
    _alphaTween.Kill();
    if (engine::CanvasGroup* group = _canvasGroup.TryGet())
        _alphaTween = engine::UiTweens::Fade(*group, 0.0f, _fadeDuration);
    _lastPointerPosition.reset();
}

void OnScreenStick::LateUpdate()
{
    engine::RectTransform* ring = _base.TryGet();
    if (!_lastPointerPosition || ring == nullptr)
        return;
    if (engine::Time::time() - _lastDragTime < alignmentDelay)
        return;
    const engine::Vector2 finger = *_lastPointerPosition;
    // With a range of 50 and a finger resting 30 pixels right of the ring, the value is 0.6. Each
    // frame brings the ring 5 pixels closer, giving 0.5, then 0.4, and zero after six frames.
    // MoveTowards does not overshoot, so it stays there.
    ring->SetPosition(engine::Vector3::MoveTowards(
        ring->position(), engine::Vector3(finger.x, finger.y, 0.0f), alignmentSpeed));
    CalculateValue(finger);
}

void OnScreenStick::OnDisable()
{
    // Being disabled ends the touch without a fade: the value drops to zero and the stick is
    // hidden at once.
    GoHome();
    SetValue(engine::Vector2::zero);
    SetAlphaNow(0.0f);
    _lastPointerPosition.reset();
}

void OnScreenStick::CalculateValue(engine::Vector2 fingerPosition)
{
    engine::RectTransform* ring = _base.TryGet();
    const engine::Vector3 finger(fingerPosition.x, fingerPosition.y, 0.0f);
    engine::Vector3 centre = ring != nullptr ? ring->position() : engine::Vector3(_startPosition);
    const engine::Vector3 offset = finger - centre;
    const float length = offset.magnitude();
    // The length test also keeps the division below from dividing by zero, since length is then
    // greater than a positive range.
    if (isFloating && ring != nullptr && _range > 0.0f && length > _range)
    {
        // Puts the ring exactly one range behind the finger. With the centre at 0, a range of 50
        // and the finger at x = 100, the centre moves to 50. The clamped offset is (50, 0), so the
        // value is (1, 0) and a clamped knob sits under the finger.
        centre = finger - offset / length * _range;
        ring->SetPosition(centre);
    }

    const engine::Vector2 flat(offset.x, offset.y);
    const engine::Vector2 clamped = _range > 0.0f ? engine::Vector2::ClampMagnitude(flat, _range) : flat;
    if (engine::RectTransform* knob = _stick.TryGet())
        knob->SetPosition(isClamping ? centre + engine::Vector3(clamped) : centre + offset);

    // A ring of no width has no range to divide by: the value is full length in the drag direction.
    SetValue(_range > 0.0f ? clamped / _range : flat.normalized());
}

void OnScreenStick::SetValue(engine::Vector2 value)
{
    // Listeners of the stick's own events hear the value before the input manager does, and still
    // hear it when there is no manager.
    events.SetValue(value);
    if (InputManager* input = _inputManager.TryGet())
        input->StickMove(value);
}

void OnScreenStick::GoHome()
{
    if (engine::RectTransform* rect = _rectTransform.TryGet())
        rect->SetAnchoredPosition(_basePosition);
}

void OnScreenStick::SetAlphaNow(float alpha)
{
    // A fade still running would go on changing the alpha after it is set here, for example when a
    // finger comes down again during the fade-out.
    _alphaTween.Kill();
    if (engine::CanvasGroup* group = _canvasGroup.TryGet())
        group->SetAlpha(alpha);
}

}
