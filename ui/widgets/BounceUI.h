#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine
{
class RectTransform;
}

namespace snowsling
{

/// Pops an element in each time it is enabled: from `_startScale`, after `_delay`, up to
/// `_peakScale` (out-back) and down to 1 (in-quad), on game time.
class BounceUI : public engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override { PlayBounce(); }

    void PlayBounce();

    static constexpr float kGrowShare = 0.6f;

    // Editor data.
    float _startScale = 0.5f;
    float _peakScale = 1.2f;
    float _duration = 0.25f;
    float _delay = 0.05f;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Sequence _sequence;
};

}
