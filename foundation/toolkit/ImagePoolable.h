#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// Sits beside an interface Image that its owner keeps in a pool of its own: the owner listens
/// to OnPooled to take the image back, and whatever ends the image's use (an animation event,
/// a button) calls Pool().
class ImagePoolable final : public engine::Behaviour
{
public:
    engine::Signal<> OnPooled;

    /// Raises OnPooled; nothing happens without listeners.
    void Pool();
};

}
