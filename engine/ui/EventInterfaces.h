#pragma once

namespace engine
{

class BaseEventData;
class PointerEventData;
class TextInputEventData;

/// Handler interfaces of the event system. A component that implements one receives that
/// event when it is enabled and on an active object. Pointer events go to the object hit
/// or, failing that, to its nearest ancestor with a handler of that kind (see EventSystem).

class IEventSystemHandler
{
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler
{
public:
    /// Sent to the object that received the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler
{
public:
    /// Press and release on the same handler, without a drag in between.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler : public virtual IEventSystemHandler
{
public:
    /// Sent at the press to the object that would receive a drag.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler : public virtual IEventSystemHandler
{
public:
    /// Sent to the object under the pointer when a drag ends there.
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

class IScrollHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class ISelectHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

class ISubmitHandler : public virtual IEventSystemHandler
{
public:
    /// The submit key (enter, the controller's confirm button), sent to the selected object.
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};

class ICancelHandler : public virtual IEventSystemHandler
{
public:
    /// The cancel or back key, sent to the selected object.
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

class ITextInputHandler : public virtual IEventSystemHandler
{
public:
    /// Typed text (EventSystem::InjectText), sent to the selected object.
    virtual void OnTextInput(TextInputEventData& eventData) = 0;
};

}
