#pragma once

#include "engine/async/CancellationToken.h"

namespace engine
{

class Object;

/// A token cancelled when `object` goes away. For a component that is at the end of the frame
/// it was destroyed in, just before its OnDestroy: routines waiting on it then end in the
/// next frame's Async stage, never resuming. The same
/// token is returned on every call for one object; already cancelled if the object's destroy
/// notice has been raised.
CancellationToken GetCancellationTokenOnDestroy(Object& object);

}
