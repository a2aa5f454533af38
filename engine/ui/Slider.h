#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class RectTransform;

/// A value between minValue and maxValue chosen by dragging along a track.
///
/// The value is clamped to [minValue, maxValue] (either order) and, with wholeNumbers, then
/// rounded half to even. Setting it raises onValueChanged when it changed (SetValueWithoutNotify
/// does not); so do changes of the range or of wholeNumbers that move it.
///
/// Pointer: a left press while interactable sets the value at the pointer (a press on the handle
/// keeps the handle's offset from the pointer, so the handle does not jump), every drag move
/// sets it again, and the release raises onRelease once with the final value, wherever the
/// pointer is released. The track is the handle's parent rect, else the fill's parent rect,
/// else the slider's own rect; drags begin with the first move (no drag threshold). A Graphic
/// on the slider or below it must catch the pointer.
///
/// Visuals: the fill's anchors span 0..normalizedValue along the axis (a Filled Image on the
/// fill shows it by fillAmount instead); the handle's anchors sit at normalizedValue.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler
{
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom,
    };

    using SliderEvent = UiEvent<float>;

    void OnEnable() override;
    void OnDisable() override;

    float minValue() const { return _minValue; }
    void SetMinValue(float value);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    /// Values are rounded (half to even) after clamping.
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const { return _value; }
    /// Clamps (and rounds), then raises onValueChanged when the value changed. NaN reads as
    /// minValue.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// The value's place in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    Direction direction() const { return _direction; }
    void SetDirection(Direction value);

    /// The fill (stretched along the axis) and the handle (placed on it); null when none.
    RectTransform* fillRect() const { return _fillRect.TryGet(); }
    void SetFillRect(RectTransform* value);
    RectTransform* handleRect() const { return _handleRect.TryGet(); }
    void SetHandleRect(RectTransform* value);

    /// Raised with the new value whenever it changes by SetValue, the range or the pointer.
    SliderEvent& onValueChanged() { return _onValueChanged; }
    /// Raised once with the value when the left pointer that pressed this slider (while it was
    /// interactable) is released.
    SliderEvent& onRelease() { return _onRelease; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    int axis() const;
    bool reverseValue() const;
    float ClampValue(float value) const;
    /// Sets a range setting (min, max, wholeNumbers) and clamps the value again.
    template <typename T>
    void SetLimit(T& field, T value);
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    bool MayDrag(const PointerEventData& eventData) const;
    RectTransform& TrackRect() const;
    void UpdateDrag(Vector2 screenPosition);

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    SliderEvent _onValueChanged;
    SliderEvent _onRelease;
    /// Pointer to handle centre, in track units, for a press on the handle.
    Vector2 _offset = Vector2::zero;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    bool _pressed = false;
};

}
