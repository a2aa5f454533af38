/*
 * Funnels left clicks and submits through Press, so both pass the same active and interactable
 * check before the click event is raised.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine
{

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::OnSubmit(BaseEventData& eventData)
{
    (void)eventData;
    Press();
}

}
