#pragma once

#include "engine/async/CancellationToken.h"

namespace engine
{

class Object;

/// A token cancelled when `object` goes away. For a component that is at the end of the frame
/// it was destroyed in, just before its OnDestroy: routines waiting on it end right there,
/// never resuming (their frames are destroyed, so their scope guards run while the component
/// is still whole; see AsyncScheduler::CancelAndEndAtOnce). The same
/// token is returned on every call for one object; already cancelled if the object's destroy
/// notice has been raised.
CancellationToken GetCancellationTokenOnDestroy(Object& object);

}
