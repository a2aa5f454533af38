/*
 * Passes one button value on to the general listeners first and then to the press or release ones;
 * a repeated value is announced again.
 */
#include "gameplay/input/ButtonEvents.h"

namespace snowsling
{

void ButtonEvents::SetValue(bool pressed)
{
    OnUpdated.Invoke(pressed);
    if (pressed)
        OnPressed.Invoke();
    else
        OnReleased.Invoke();
}

engine::Connection ButtonEvents::AddListener(std::function<void(bool)> callback)
{
    return OnUpdated.Connect(std::move(callback));
}

}
