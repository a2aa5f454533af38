/*
 * Tracks pointer, selection and enable changes and shows the result as one of five tinted states.
 * The event handlers record flags and then call EvaluateAndTransitionToSelectionState, which
 * derives a state from them and hands it to DoStateTransition when it differs from the one shown.
 * Update repeats the check because a canvas group above can change interactability without an
 * event here. The selection flag mirrors the event system, through OnSelect and OnDeselect and by
 * a fresh read on enabling.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

const Color& ColorBlock::ForState(SelectionState state) const
{
    // Normal leaves the switch for the last return, which also covers a value outside the enum.
    switch (state)
    {
    case SelectionState::Highlighted:
        return highlightedColor;
    case SelectionState::Pressed:
        return pressedColor;
    case SelectionState::Selected:
        return selectedColor;
    case SelectionState::Disabled:
        return disabledColor;
    case SelectionState::Normal:
        break;
    }
    return normalColor;
}

void Selectable::Awake()
{
    RectTransform::Of(gameObject());
    if (_targetGraphic.TryGet() == nullptr)
        _targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    _hasSelection = EventSystem::currentSelectedGameObject() == &gameObject();
    // Forces the evaluation below to show its result: OnDisable recorded Normal as shown, so a
    // control that comes back as Normal would otherwise be skipped.
    _stateShown = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable()
{
    _isPointerInside = false;
    _isPointerDown = false;
    // The event system is asked again so that a selection already moved to another object is not
    // cleared.
    if (_hasSelection && EventSystem::currentSelectedGameObject() == &gameObject())
        EventSystem::SetSelectedGameObject(nullptr);
    _hasSelection = false;
    // Set directly, since an evaluation would give Disabled or return early; a disabled component
    // is left with its normal tint.
    _shownState = SelectionState::Normal;
    _stateShown = true;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update()
{
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetInteractable(bool value)
{
    if (_interactable == value)
        return;
    // Stored before deselecting, so an evaluation triggered by OnDeselect already sees the control
    // as not interactable.
    _interactable = value;
    if (!_interactable && _hasSelection && EventSystem::currentSelectedGameObject() == &gameObject())
        EventSystem::SetSelectedGameObject(nullptr);
    if (IsActive())
        EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const
{
    return _interactable && IsActive() && engine::IsInteractable(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* value)
{
    _targetGraphic = value;
    if (IsActive() && _stateShown)
        DoStateTransition(_shownState, true);
}

void Selectable::Select()
{
    if (!IsActive())
        return;
    EventSystem::SetSelectedGameObject(&gameObject());
}

RectTransform& Selectable::rectTransform() const
{
    return RectTransform::Of(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    if (IsInteractable())
    {
        // Selecting deselects the control selected before (an InputField ends its edit there),
        // whose listeners may free this one at once.
        const Ref<Selectable> self(this);
        Select();
        if (self.TryGet() == nullptr)
            return;
    }
    // Recorded even when not interactable: Disabled outranks Pressed, so the press shows only if
    // the control becomes interactable while the flag is still set.
    _isPointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    _isPointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& eventData)
{
    (void)eventData;
    _isPointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& eventData)
{
    (void)eventData;
    _isPointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData& eventData)
{
    (void)eventData;
    _hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData& eventData)
{
    (void)eventData;
    _hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

// The first match wins. After a click with the pointer still inside, the control goes from Pressed
// to Selected, not Highlighted, because the press also selected it.
SelectionState Selectable::ComputeSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_isPointerDown)
        return SelectionState::Pressed;
    if (_hasSelection)
        return SelectionState::Selected;
    if (_isPointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant)
{
    // While inactive, events only update the flags and the state recorded by OnDisable stays.
    if (!IsActive())
        return;
    const SelectionState state = ComputeSelectionState();
    if (_stateShown && state == _shownState)
        return;
    _shownState = state;
    _stateShown = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    // The callers have already recorded the state, so currentSelectionState stays current even
    // when nothing is tinted.
    if (_transition != Transition::ColorTint)
        return;
    Graphic* graphic = _targetGraphic.TryGet();
    if (graphic == nullptr)
        return;
    const Color tint = _colors.ForState(state) * _colors.colorMultiplier;
    // Through CrossFadeColor even when instant, so a fade still running is replaced.
    graphic->CrossFadeColor(tint, instant ? 0.0f : _colors.fadeDuration, true, true);
}

}
