#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine
{

/// The process's one random stream: a static facade over a xorshift128
/// generator. Deterministic for a given seed; starts from the same fixed seed
/// as ResetForTests, so a run is reproducible unless something seeds it.
struct Random
{
    /// The generator's full state, for saving and restoring a stream.
    struct State
    {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;

        friend bool operator==(const State& a, const State& b) = default;
    };

    Random() = delete;

    /// The seed ResetForTests (and start-up) uses.
    static constexpr int kDefaultSeed = 0x5EED;

    static void InitState(int seed);
    static State GetState();
    /// An all-zero state would make the generator return zeros forever; it is
    /// replaced by the default seed's state.
    static void SetState(State state);

    /// Uniform in [0, 1], both ends inclusive.
    static float value();
    /// Uniform between min and max, both inclusive; min > max is allowed.
    static float Range(float min, float max);
    /// Uniform in [min, max) when min < max; in (max, min] when max < min;
    /// min when they are equal.
    static int Range(int min, int max);

    /// A point inside or on the sphere of radius 1.
    static Vector3 insideUnitSphere();
    /// A point inside or on the circle of radius 1.
    static Vector2 insideUnitCircle();
    /// A point on the sphere of radius 1.
    static Vector3 onUnitSphere();
    /// A uniformly distributed rotation (same as rotationUniform).
    static Quaternion rotation();
    /// A uniformly distributed rotation.
    static Quaternion rotationUniform();
    /// An opaque colour with hue, saturation and value each drawn from its range (each 0..1).
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f);
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                          float valueMin, float valueMax, float alphaMin, float alphaMax);

    /// Re-seeds with kDefaultSeed.
    static void ResetForTests();

private:
    static std::uint32_t NextUInt();

    static State _state;
};

}
