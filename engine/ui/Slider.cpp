/*
 * Holds a clamped value, reads it from pointer positions along a track and shows it through the
 * fill and handle rects. Changes from code and from the pointer both end in Set, which clamps,
 * stores, redraws and then notifies. A left press either records the grip offset on the handle or
 * moves the value to the pointer; drags reuse that offset until the next press. Direction is
 * reduced to an axis index (0 for x, 1 for y) and a mirroring 1 - n, applied to pointer input as
 * well as to the anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{

void Slider::OnEnable()
{
    Selectable::OnEnable();
    _pressed = false;
    // The initial value reaches the rects here without having to be set, as Set ignores a value
    // equal to the stored one.
    UpdateVisuals();
}

void Slider::OnDisable()
{
    // A press cut short by disabling ends without a release notice.
    _pressed = false;
    Selectable::OnDisable();
}

int Slider::axis() const
{
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const
{
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

float Slider::ClampValue(float value) const
{
    // NaN must be replaced before clamping: it compares unequal even to itself, so Set would see a
    // change every time.
    if (std::isnan(value))
        value = _minValue;
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    float result = Mathf::Clamp(value, low, high);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    if (_wholeNumbers)
        result = Mathf::Round(result);
    return result;
}

// The earlier value is not remembered: with value 8, lowering the maximum to 5 and raising it to
// 10 again leaves 5.
template <typename T>
void Slider::SetLimit(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    // The value is clamped again, with a notice when that moves it.
    Set(_value, true);
    // Needed even when the value stays, because its place in the range moves: 5 in 0..10 sits at
    // 0.5, in 0..20 at 0.25.
    UpdateVisuals();
}

void Slider::SetMinValue(float value)
{
    SetLimit(_minValue, value);
}

void Slider::SetMaxValue(float value)
{
    SetLimit(_maxValue, value);
}

void Slider::SetWholeNumbers(bool value)
{
    SetLimit(_wholeNumbers, value);
}

void Slider::Set(float value, bool sendCallback)
{
    const float clamped = ClampValue(value);
    // Also ends the loop when a listener writes the same value back.
    if (clamped == _value)
        return;
    _value = clamped;
    UpdateVisuals();
    // Raised last, so listeners see the stored value and updated visuals.
    if (sendCallback)
        _onValueChanged.Invoke(clamped);
}

float Slider::normalizedValue() const
{
    if (Mathf::Approximately(_minValue, _maxValue))
        return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(Mathf::Lerp(_minValue, _maxValue, value));
}

void Slider::SetDirection(Direction value)
{
    _direction = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* value)
{
    _fillRect = value;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* value)
{
    _handleRect = value;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int i = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = _fillRect.TryGet())
    {
        Image* image = detail::FindExact<Image>(fill->gameObject());
        if (image != nullptr && image->type() == Image::Type::Filled)
        {
            image->SetFillAmount(n);
        }
        else
        {
            // Starts from the full parent and pulls in one edge: n = 0.3 spans 0..0.3, or 0.7..1
            // when reversed.
            Vector2 anchorMin = Vector2::zero;
            Vector2 anchorMax = Vector2::one;
            if (reverseValue())
                anchorMin[i] = 1.0f - n;
            else
                anchorMax[i] = n;
            fill->SetAnchorMin(anchorMin);
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (RectTransform* handle = _handleRect.TryGet())
    {
        Vector2 anchorMin = Vector2::zero;
        Vector2 anchorMax = Vector2::one;
        // Equal anchors on the axis pin the handle to one point; across it the anchors stay
        // stretched over 0..1.
        anchorMin[i] = anchorMax[i] = reverseValue() ? 1.0f - n : n;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const
{
    return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

// The handle's and fill's anchors are fractions of their parent, so measuring the pointer in that
// same rect makes both agree.
RectTransform& Slider::TrackRect() const
{
    if (RectTransform* handle = _handleRect.TryGet())
    {
        if (RectTransform* parent = handle->parentRect())
            return *parent;
    }
    if (RectTransform* fill = _fillRect.TryGet())
    {
        if (RectTransform* parent = fill->parentRect())
            return *parent;
    }
    return rectTransform();
}

void Slider::UpdateDrag(Vector2 screenPosition)
{
    const RectTransform& track = TrackRect();
    const std::optional<Vector2> local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screenPosition);
    const Rect r = track.rect();
    const int i = axis();
    if (!local || r.size()[i] <= 0.0f)
        return;
    // On a track 200 wide starting at -100, a pointer at 50 with offset 10 gives (50 - 10 + 100) /
    // 200 = 0.7, or 0.3 when reversed.
    const float t = Mathf::Clamp01((*local - _offset - r.position())[i] / r.size()[i]);
    SetNormalizedValue(reverseValue() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    // Read before the base call, whose selection listeners may change interactability; the press
    // counts by the state it arrived in.
    const bool mayDrag = MayDrag(eventData);
    // Selecting deselects another control, whose listeners may free this one.
    const Ref<Slider> self(this);
    Selectable::OnPointerDown(eventData);
    if (!mayDrag || self.TryGet() == nullptr)
        return;
    _pressed = true;
    // Clears the grip of an earlier press, which would shift this one.
    _offset = Vector2::zero;
    RectTransform* handle = _handleRect.TryGet();
    if (handle != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position))
    {
        // Keep the grip: the handle's centre stays this far from the pointer.
        const RectTransform& track = TrackRect();
        const Vector3 centre =
            handle->TransformPoint(Vector3(handle->rect().center().x, handle->rect().center().y, 0.0f));
        const Vector3 centreInTrack = track.InverseTransformPoint(centre);
        const std::optional<Vector2> pointer =
            RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position);
        if (pointer)
            _offset = *pointer - Vector2(centreInTrack.x, centreInTrack.y);
        // The value stays as it is until the pointer moves.
        return;
    }
    UpdateDrag(eventData.position);
}

void Slider::OnPointerUp(PointerEventData& eventData)
{
    Selectable::OnPointerUp(eventData);
    // Tests _pressed rather than interactability, so a slider made non-interactable during the
    // press still reports its release.
    if (eventData.button != PointerEventData::InputButton::Left || !_pressed)
        return;
    _pressed = false;
    _onRelease.Invoke(_value);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (!MayDrag(eventData))
        return;
    UpdateDrag(eventData.position);
}

}
