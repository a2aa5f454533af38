/*
 * Turns successive stick values into press, release and update signals by comparing each with the
 * last.
 */
#include "gameplay/input/StickEvents.h"

#include "gameplay/input/PlayerInputExtensions.h"

namespace snowsling
{

void StickEvents::SetValue(engine::Vector2 value)
{
    const bool wasZero = PlayerInputExtensions::IsZero(_value);
    const bool isZero = PlayerInputExtensions::IsZero(value);
    if (!isZero && wasZero)
        OnPressed.Invoke();
    else if (isZero && !wasZero)
        OnReleased.Invoke();
    // Press and release handlers still read the old value(); update handlers read the new one.
    _value = value;
    OnUpdated.Invoke(value);
}

engine::Connection StickEvents::AddListener(std::function<void(engine::Vector2)> callback)
{
    return OnUpdated.Connect(std::move(callback));
}

}
