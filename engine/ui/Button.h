#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

/// A control that raises onClick when clicked with the left (primary) pointer, or submitted,
/// while it is interactable (its own switch and every canvas group above allow it).
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
    using ButtonClickedEvent = UiEvent<>;

    ButtonClickedEvent& onClick() { return _onClick; }

    /// Raises onClick when active and interactable; otherwise nothing.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    ButtonClickedEvent _onClick;
};

}
