#pragma once

#include <memory>
#include <string_view>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine
{
class JsonReader;
class Material;
}

namespace snowsling
{

/// Timing, curve, axis and colours of a car part's reveal (CarUpgradeEffect). The defaults are
/// those a new asset gets; the shipped asset is at kDefaultPath.
struct CarUpgradeEffectConfig
{
    static constexpr std::string_view kDefaultPath = "Upgrades/CarUpgradeEffectConfig";

    /// Seconds of the sweep.
    float duration = 1.25f;
    /// The wireframe copy's material; its shader reads "_Progress", "_RevealAxis", "_RevealMin"
    /// and "_RevealMax" and the barycentric corners in texture channel 2. None: drawn without one.
    std::shared_ptr<engine::Material> wireMaterial;
    /// Seconds the wireframe stays after the sweep, during the flash.
    float wireHoldAfterFinish = 0.08f;
    /// Normalised time to reveal progress.
    engine::AnimationCurve revealCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    /// Direction of the sweep in the model's local space.
    engine::Vector3 revealAxis = engine::Vector3::up;
    /// Sweep against the axis.
    bool reverseDirection = false;
    /// Seconds of the emission flash.
    float flickDuration = 0.25f;
    engine::Ease flickEase = engine::Ease::OutCubic;
    /// Emission colour at the start of the flash.
    engine::Color flickColor = engine::Color::white;
};

/// Reads the fields by their names. "wireMaterial" is {"name", "shader", "floats", "colors"}
/// (a material made for this asset); "flickEase" is an ease's name ("OutCubic") or its number.
/// A bad value keeps the default with a warning.
void ReadAsset(const engine::JsonReader& reader, CarUpgradeEffectConfig& config);

}
