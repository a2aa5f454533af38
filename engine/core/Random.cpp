/*
 * Draws its random values from one process-wide four-word state. The integer step advances that
 * state, value() turns a step into a float, and the shapes, rotations and colours are built from
 * such floats. The state has no lock, and a draw moves it for everyone, so adding, dropping or
 * reordering draws changes the results that follow for the same seed.
 */
#include "engine/core/Random.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine
{

namespace
{

// Spreads one seed over four words with a linear congruential step. The added 1 keeps the state
// from being all zero: seed 0 gives s0 = 0 but s1 = 1.
constexpr Random::State StateForSeed(int seed)
{
    constexpr std::uint32_t kMultiplier = 1812433253u;
    Random::State state;
    state.s0 = static_cast<std::uint32_t>(seed);
    state.s1 = state.s0 * kMultiplier + 1u;
    state.s2 = state.s1 * kMultiplier + 1u;
    state.s3 = state.s2 * kMultiplier + 1u;
    return state;
}

}

Random::State Random::_state = StateForSeed(Random::kDefaultSeed);

void Random::InitState(int seed)
{
    _state = StateForSeed(seed);
}

Random::State Random::GetState()
{
    return _state;
}

void Random::SetState(State state)
{
    if (state == State{})
        state = StateForSeed(kDefaultSeed);
    _state = state;
}

std::uint32_t Random::NextUInt()
{
    // t must take the oldest word before the shift down overwrites it.
    std::uint32_t t = _state.s0 ^ (_state.s0 << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
    return _state.s3;
}

float Random::value()
{
    // 23 random bits over 2^23 - 1 steps, so both 0 and 1 are reachable.
    constexpr std::uint32_t kMask = 0x7FFFFFu;
    return static_cast<float>(NextUInt() & kMask) / static_cast<float>(kMask);
}

float Random::Range(float min, float max)
{
    float t = value();
    // t = 0 gives min and t = 1 gives max; Range(5, 2) at t = 0.25 gives 4.25. The clamp trims
    // rounding that lands past an end.
    float result = (1.0f - t) * min + t * max;
    return Mathf::Clamp(result, Mathf::Min(min, max), Mathf::Max(min, max));
}

int Random::Range(int min, int max)
{
    // Equal ends would make the remainder below divide by zero. Nothing is drawn here, so the
    // stream stays where it was.
    if (min == max)
        return min;
    // The span can reach 2^32 - 1, so work in 64 bits.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    if (min < max)
        return static_cast<int>(static_cast<std::int64_t>(min) +
                                static_cast<std::int64_t>(NextUInt() % span));
    // Counts down from min: Range(3, 0) has a span of 3 and yields 3, 2 or 1.
    span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - static_cast<std::int64_t>(max));
    return static_cast<int>(static_cast<std::int64_t>(min) - static_cast<std::int64_t>(NextUInt() % span));
}

Vector3 Random::insideUnitSphere()
{
    // Rejection sampling keeps the distribution uniform by volume.
    while (true)
    {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector2 Random::insideUnitCircle()
{
    float angle = value() * 2.0f * Mathf::PI;
    // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, and that disc holds
    // a quarter of the area.
    float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::onUnitSphere()
{
    // Equal slices of z cover equal areas of a sphere, so a uniform height is enough; z = 0.6
    // leaves a ring of radius 0.8.
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Quaternion Random::rotation()
{
    return rotationUniform();
}

Quaternion Random::rotationUniform()
{
    // Shoemake's subgroup algorithm: uniform over the rotation group.
    float u1 = value();
    float u2 = value() * 2.0f * Mathf::PI;
    float u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax)
{
    return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, 1.0f, 1.0f);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax)
{
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(saturationMin, saturationMax, value());
    float v = Mathf::Lerp(valueMin, valueMax, value());
    Color color = Color::HSVToRGB(h, s, v, true);
    color.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return color;
}

void Random::ResetForTests()
{
    InitState(kDefaultSeed);
}

}
