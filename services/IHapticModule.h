#pragma once

#include "services/IContinuousHaptic.h"

namespace snowsling
{

/// One way of asking the platform for vibration: three pulse strengths, an emphasis pulse and a
/// continuous part.
class IHapticModule
{
public:
    virtual ~IHapticModule() = default;

    /// The module's continuous part; null until Init has created it. Owned by the module.
    virtual IContinuousHaptic* ContinuousHaptic() = 0;
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
    /// Creates the continuous part.
    virtual void Init() = 0;
    virtual void Light() = 0;
    virtual void Medium() = 0;
    virtual void Heavy() = 0;
};

}
