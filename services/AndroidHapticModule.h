#pragma once

#include <memory>

#include "services/AndroidContinuousHaptic.h"
#include "services/IHapticModule.h"

namespace snowsling
{

/// Pulses through Android's view feedback constants: Light = TEXT_HANDLE_MOVE (9),
/// Medium = VIRTUAL_KEY (1), Heavy = LONG_PRESS (0). No emphasis pulse. The pulses need no Init.
class AndroidHapticModule final : public IHapticModule
{
public:
    IContinuousHaptic* ContinuousHaptic() override { return _continuousHaptic.get(); }
    /// Does nothing: Android's feedback constants have no emphasis form.
    void PlayEmphasis(float amplitude, float frequency) override;
    void Init() override;
    void Light() override;
    void Medium() override;
    void Heavy() override;

private:
    std::unique_ptr<AndroidContinuousHaptic> _continuousHaptic;
};

}
