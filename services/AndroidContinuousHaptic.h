#pragma once

#include "services/IContinuousHaptic.h"

namespace snowsling
{

/// The Android module's continuous part. Android's view feedback has no continuous form, and
/// nothing in the game reaches it: every operation but IsPlaying throws std::logic_error
/// "Not implemented".
class AndroidContinuousHaptic final : public IContinuousHaptic
{
public:
    void Play(float duration) override;
    void Stop() override;
    void SetAmplitude(float amplitude) override;
    void SetFrequency(float frequency) override;
    bool IsPlaying() const override { return _isPlaying; }

private:
    bool _isPlaying = false;
};

}
