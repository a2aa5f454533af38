#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine
{

/// A colour at a point of a gradient, `time` in 0..1.
struct GradientColorKey
{
    Color color = Color::white;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(Color colorValue, float timeValue) : color(colorValue), time(timeValue) {}
};

/// An opacity at a point of a gradient, `time` in 0..1.
struct GradientAlphaKey
{
    float alpha = 1.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alphaValue, float timeValue) : alpha(alphaValue), time(timeValue) {}
};

enum class GradientMode
{
    /// Linear blend between the two keys around t.
    Blend,
    /// The value of the first key whose time is greater than t (the last key past the end),
    /// so each key's value fills the stretch before it: a sequence of bands, not blended.
    Fixed
};

/// Colour over 0..1 from two independent key lists: colour keys give r, g, b and alpha keys
/// give a. A new gradient is opaque white (white at 0 and 1, alpha 1 at 0 and 1).
///
/// Each list holds 1 to kMaxKeys keys, kept sorted by time (stable for equal times) and
/// clamped to 0..1. Before the first key a list reads its first key's value, after the last
/// its last key's value.
class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    Gradient();

    /// Replaces both lists. More than kMaxKeys keys in a list keep the first kMaxKeys given;
    /// an empty colour list reads as white, an empty alpha list as opaque. Returns false when
    /// a list had to be cut or filled (the gradient is still set), so callers can log it.
    bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

    GradientMode mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    /// The colour at t; t is clamped to 0..1.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

}
