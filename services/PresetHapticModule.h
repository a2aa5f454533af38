#pragma once

#include <memory>

#include "services/IHapticModule.h"
#include "services/PresetContinuousHaptic.h"

namespace snowsling
{

/// The main module: the platform's named patterns (Light = selection, Medium = light impact,
/// Heavy = rigid impact), its emphasis pulse and its constant vibration.
class PresetHapticModule final : public IHapticModule
{
public:
    IContinuousHaptic* ContinuousHaptic() override { return _continuousHaptic.get(); }
    void PlayEmphasis(float amplitude, float frequency) override;
    void Init() override;
    void Light() override;
    void Medium() override;
    void Heavy() override;

private:
    std::unique_ptr<PresetContinuousHaptic> _continuousHaptic;
};

}
