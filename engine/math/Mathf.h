#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace engine
{

/// Scalar helpers in the conventions the rest of the engine assumes: angles in
/// degrees unless a name says radians, interpolation parameters clamped to 0..1
/// unless the name says Unclamped, and rounding half to even.
struct Mathf final
{
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive (denormal) float, 1.401298e-45.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    /// An empty list yields 0.
    static float Min(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static float Max(std::initializer_list<float> values);
    static int Max(std::initializer_list<int> values);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    /// Trigonometry takes and returns radians.
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    /// Rounds half to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2.
    static float Round(float f);
    /// The same in double precision, for sums that must not lose digits in float.
    static double Round(double d);
    /// The value must fit in an int.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    /// Half to even, like Round; the value must fit in an int.
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    /// Truncates toward zero like a cast, but saturates at the int range instead of being
    /// undefined outside it; NaN gives 0.
    static int SaturatingToInt(double value);

    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max)
    {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max)
    {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value)
    {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Lerp along the shorter way round the circle; degrees.
    static float LerpAngle(float a, float b, float t);
    /// Steps towards target by at most maxDelta without passing it; a negative
    /// maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    /// MoveTowards for degrees, taking the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// Hermite ease between from and to; t clamped to 0..1.
    static float SmoothStep(float from, float to, float t);

    /// Critically damped spring towards target. currentVelocity is carried
    /// between calls by the caller; the result never overshoots the target.
    /// maxSpeed caps the speed (units per second); deltaTime is the frame time.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime)
    {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    /// SmoothDamp in degrees, taking the shorter way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime)
    {
        return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    /// Wraps t into [0, length].
    static float Repeat(float t, float length);
    /// Bounces t between 0 and length.
    static float PingPong(float t, float length);
    /// True when a and b differ by less than a millionth of the larger, or by
    /// less than a few denormals near zero.
    static bool Approximately(float a, float b);

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    /// Smallest power of two >= value; 0 for values <= 0, 2^30 at most.
    static int NextPowerOfTwo(int value);
    /// The nearer of the powers of two around value (the larger on a tie); 0 for values <= 0.
    static int ClosestPowerOfTwo(int value);

    /// Deterministic 2D gradient noise in [0, 1], 0.5 at integer lattice points.
    static float PerlinNoise(float x, float y);

    /// sRGB transfer curve, per channel.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    /// Invariant fixed-point text with decimals digits (0..9) after the point, as
    /// the math types' ToString use it: the exact value rounded with ties to even
    /// (as the engine's text formatter), a minus kept for negative values ("-0.00"),
    /// "NaN", "Infinity".
    static std::string FormatFixed(float value, int decimals);
};

}
