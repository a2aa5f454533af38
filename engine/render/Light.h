#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine
{

enum class LightType
{
    Spot,
    Directional,
    Point,
    Area
};

enum class LightShadows
{
    None,
    Hard,
    Soft
};

/// A light source. Headless: its settings are recorded for inspection and for a renderer;
/// `enabled` switches it.
class Light final : public Behaviour
{
public:
    LightType type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float intensity() const { return _intensity; }
    void SetIntensity(float value) { _intensity = value; }
    /// Reach of point and spot lights, in world units.
    float range() const { return _range; }
    void SetRange(float value) { _range = value; }
    /// Full cone angle of spot lights, in degrees.
    float spotAngle() const { return _spotAngle; }
    void SetSpotAngle(float value) { _spotAngle = value; }
    LightShadows shadows() const { return _shadows; }
    void SetShadows(LightShadows value) { _shadows = value; }
    float shadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float value) { _shadowStrength = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Point;
    Color _color = Color::white;
    float _intensity = 1.0f;
    float _range = 10.0f;
    float _spotAngle = 30.0f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.0f;
};

}
