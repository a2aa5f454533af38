#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Injectable.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/input/StickEvents.h"

namespace engine
{
class CanvasGroup;
class RectTransform;
}

namespace snowsling
{

/// The floating on-screen stick of the interface: a ring (`_base`) shows up under the finger,
/// the knob (`_stick`) follows it, and the offset from the ring divided by the range (half the
/// ring's width), clamped to length 1, is the stick value. It feeds both its own `events` and
/// the input manager's stick callbacks: StickPress before the first value, StickRelease
/// before the final zero.
///
/// isFloating: a finger dragged beyond the range drags the ring along, so the value stays at
/// length 1 in the drag direction. isClamping: the knob is drawn no further than the range
/// (else it follows the finger). A finger resting for alignmentDelay seconds slides the ring
/// toward itself by alignmentSpeed per frame, so the value shrinks toward zero.
///
/// Positions are screen pixels: put it under a screen-space canvas. Its object needs a
/// RectTransform; a CanvasGroup is added when missing (it fades the stick in and out). Its
/// home is its anchored position when it wakes: place it before adding the component.
class OnScreenStick : public engine::Behaviour,
                      public engine::Injectable<OnScreenStick>,
                      public engine::IPointerDownHandler,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler
{
public:
    /// Injected by the interface's scope.
    void Construct(InputManager& inputManager);

    /// For bindings of buttons in the interface: forward to StickPress and StickRelease.
    void Press();
    void Release();

    /// The ring; may be null (the value is then the offset from where the finger went down).
    /// Setting one takes the range from its width.
    void SetBase(engine::RectTransform* ring);
    void SetStick(engine::RectTransform* knob);
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    /// Pixels from the ring's centre to its rim; 0 or less gives full-length values in the
    /// drag direction.
    void SetRange(float pixels) { _range = pixels; }
    float range() const { return _range; }
    /// Whether a finger is down on the stick.
    bool isHeld() const { return _lastPointerPosition.has_value(); }
    engine::Vector2 basePosition() const { return _basePosition; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Drags start with the first move: a stick has no dead zone of its own.
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void CalculateValue(engine::Vector2 fingerPosition);
    void SetValue(engine::Vector2 value);
    void GoHome();
    void SetAlphaNow(float alpha);

    engine::Ref<engine::RectTransform> _base;
    engine::Ref<engine::RectTransform> _stick;
    float _fadeDuration = 0.5f;

public:
    /// Seconds the finger rests before the ring slides toward it.
    float alignmentDelay = 1.0f;
    /// Pixels per frame of that slide.
    float alignmentSpeed = 5.0f;
    bool isFloating = true;
    bool isClamping = true;

private:
    float _range = 50.0f;

public:
    StickEvents events;

private:
    float _lastDragTime = 0.0f;
    engine::Vector2 _basePosition;
    engine::Vector2 _startPosition;
    /// Where the finger is now; empty while no finger is down.
    std::optional<engine::Vector2> _lastPointerPosition;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Tweener _alphaTween;
    engine::Ref<InputManager> _inputManager;
};

}
