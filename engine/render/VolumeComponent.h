#pragma once

#include "engine/math/Color.h"
#include "engine/render/VolumeParameter.h"

namespace engine
{

/// One override of a volume profile (chromatic aberration, bloom, ...). `active` switches
/// the whole override; each parameter has its own override switch.
class VolumeComponent
{
public:
    virtual ~VolumeComponent() = default;

    /// Sets every parameter's override switch.
    virtual void SetAllOverridesTo(bool state) = 0;

    bool active = true;
};

/// Colour fringes towards the screen's edges.
class ChromaticAberration final : public VolumeComponent
{
public:
    /// 0..1.
    ClampedFloatParameter intensity{0.0f, 0.0f, 1.0f};

    void SetAllOverridesTo(bool state) override { intensity.SetOverrideState(state); }
};

/// Glow around bright pixels.
class Bloom final : public VolumeComponent
{
public:
    ClampedFloatParameter intensity{0.0f, 0.0f};
    /// Brightness above which pixels glow.
    ClampedFloatParameter threshold{0.9f, 0.0f};
    VolumeParameter<Color> tint{Color::white};

    void SetAllOverridesTo(bool state) override
    {
        intensity.SetOverrideState(state);
        threshold.SetOverrideState(state);
        tint.SetOverrideState(state);
    }
};

/// Darkening towards the screen's edges.
class Vignette final : public VolumeComponent
{
public:
    ClampedFloatParameter intensity{0.0f, 0.0f, 1.0f};
    ClampedFloatParameter smoothness{0.2f, 0.01f, 1.0f};
    VolumeParameter<Color> color{Color::black};

    void SetAllOverridesTo(bool state) override
    {
        intensity.SetOverrideState(state);
        smoothness.SetOverrideState(state);
        color.SetOverrideState(state);
    }
};

}
