#pragma once

#include "engine/tween/Tweener.h"
#include "services/IContinuousHaptic.h"

namespace snowsling
{

/// Constant vibration through the platform facility, ended by a timer on unscaled time.
/// Play does nothing while the player's haptics option is off; switching the option off does
/// not stop a vibration already running.
class PresetContinuousHaptic final : public IContinuousHaptic
{
public:
    PresetContinuousHaptic() = default;
    PresetContinuousHaptic(const PresetContinuousHaptic&) = delete;
    PresetContinuousHaptic& operator=(const PresetContinuousHaptic&) = delete;
    /// Cancels the end timer (it refers to this object).
    ~PresetContinuousHaptic() override;

    /// Stops what runs, then vibrates at the stored amplitude and frequency for `duration`
    /// seconds (negative or not finite: 0), with the light-impact preset as the fallback.
    void Play(float duration) override;
    void Stop() override;
    void SetAmplitude(float amplitude) override;
    void SetFrequency(float frequency) override;
    bool IsPlaying() const override { return _isPlaying; }

private:
    float _amplitude = 0.0f;
    float _frequency = 0.0f;
    float _duration = 0.0f;
    engine::Tweener _tween;
    bool _isPlaying = false;
};

}
