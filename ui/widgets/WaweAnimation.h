#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine
{
class GameObject;
}

namespace snowsling
{

/// A wave ring behind the in-run display: the wave object shows, grows from `_defaultScale` to
/// `_defaultScale` × `_scale` over `_duration` of game time, fades out after
/// `_delayBeforeFade`, then hides and is set back (scale 1, alpha 1) for the next wave.
/// A new wave started while one runs takes over from it.
class WaweAnimation : public engine::Behaviour
{
public:
    /// The last one created that is still alive, or null.
    static WaweAnimation* Instance();

    void Awake() override;

    /// Starts the wave routine; nothing without a wave object.
    void PlayAnimation();

    // Editor data.
    engine::Ref<engine::GameObject> _waweObject;
    float _duration = 0.4f;
    float _scale = 2.1f;
    float _delayBeforeFade = 0.1f;
    engine::Vector2 _defaultScale{1.0f, 1.0f};

private:
    friend struct WaweRoutine;

    /// Counts the waves started, so a routine sees when a newer wave has taken over.
    int _wave = 0;
};

}
