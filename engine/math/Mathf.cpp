/*
 * Implements the out-of-line scalar maths: rounding, angle and easing helpers, powers of two,
 * gradient noise, sRGB conversion and fixed-point text. The angle functions all reduce to Repeat,
 * which wraps a difference into one turn before it is folded to the shorter way round. PerlinNoise
 * builds on the permutation table and the small helpers in the anonymous namespace. Nothing here
 * keeps state between calls; SmoothDamp hands its velocity back through a reference that the
 * caller must store.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace engine
{

namespace
{

template <typename T>
T MinOf(std::initializer_list<T> values)
{
    // Dereferencing begin() of an empty list would be undefined, so the empty case has to leave
    // first.
    if (values.size() == 0)
        return T{};
    T result = *values.begin();
    // A NaN after the first element is skipped because the comparison is false, but a NaN in first
    // place stays as the result.
    for (T v : values)
        result = v < result ? v : result;
    return result;
}

template <typename T>
T MaxOf(std::initializer_list<T> values)
{
    if (values.size() == 0)
        return T{};
    T result = *values.begin();
    for (T v : values)
        result = v > result ? v : result;
    return result;
}

// Ken Perlin's reference permutation; a fixed table keeps the noise identical
// across runs and platforms.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

int Hash(int i)
{
    // The mask lets callers pass sums beyond the table, such as Hash(xi) + yi + 1, and makes the
    // lattice repeat every 256 cells.
    return kPermutation[static_cast<std::size_t>(i & 255)];
}

float Fade(float t)
{
    // The quintic 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so
    // neighbouring noise cells join without visible creases. Fade(0.5) = 0.125 * (0.5 * -12 + 10)
    // = 0.5.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight gradient directions; the diagonal ones are left unnormalised, which
// keeps the output close to [-1, 1] before remapping.
float Gradient(int hash, float x, float y)
{
    switch (hash & 7)
    {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

}

float Mathf::Min(std::initializer_list<float> values)
{
    return MinOf(values);
}
int Mathf::Min(std::initializer_list<int> values)
{
    return MinOf(values);
}
float Mathf::Max(std::initializer_list<float> values)
{
    return MaxOf(values);
}
int Mathf::Max(std::initializer_list<int> values)
{
    return MaxOf(values);
}

namespace
{

// nearbyint honours the current rounding mode, which is round-to-nearest-even unless someone
// changed it; the tie is broken explicitly instead.
template <typename F>
F RoundHalfEven(F value)
{
    const F floor = std::floor(value);
    const F diff = value - floor;
    if (diff > F(0.5))
        return floor + F(1);
    if (diff < F(0.5))
        return floor;
    // Only an exact tie gets here, or a non-finite value, which comes out unchanged. 2.5 has the
    // even floor 2 and stays there; -2.5 has the odd floor -3 and goes up to -2.
    return std::fmod(floor, F(2)) == F(0) ? floor : floor + F(1);
}

}

float Mathf::Round(float f)
{
    return RoundHalfEven(f);
}

double Mathf::Round(double d)
{
    return RoundHalfEven(d);
}

int Mathf::SaturatingToInt(double value)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float Mathf::LerpAngle(float a, float b, float t)
{
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    // The result is not wrapped again: from 350 to 10 the delta is 20, so t = 0.5 gives 360, not
    // 0.
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
    float delta = DeltaAngle(current, target);
    // Returns the target as the caller wrote it, not the equivalent current + delta. A negative
    // maxDelta can't satisfy this test, so it falls through and moves away.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // The target is restated next to current so that the linear step takes the short way: 350
    // towards 10 by 5 becomes 350 towards 370, giving 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // A difference of exactly 180 stays positive, so opposite angles turn in the positive
    // direction.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x, cheaper than calling exp.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;

    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The step aims at a target pulled in to the capped distance; originalTarget keeps the real
    // one for the overshoot test.
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5, omega is 2, exp about 0.368 and
    // temp -10, so output is 10 - 20 * 0.368, about 2.63.
    float output = target + (change + temp) * exp;

    // True when the step has reached or passed the target from either side. Clearing the velocity
    // stops the next call from carrying on past it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime)
{
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length)
{
    // Floor rather than fmod makes negative input wrap upwards: -30 with length 360 gives 330. The
    // clamp absorbs rounding error, and a tiny negative t can round to length itself. A length of
    // 0 gives NaN.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 is one past the turning point and gives 3 - 1 = 2.
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b)
{
    // The denormal term lets two zeros compare equal; the relative term alone would be 0, and the
    // test is strict.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::NextPowerOfTwo(int value)
{
    if (value <= 0)
        return 0;
    constexpr int kLargest = 1 << 30;
    if (value > kLargest)
        return kLargest;
    // Subtracting 1 first keeps exact powers unchanged. The shifts then copy the top bit into
    // every lower one: 5 becomes 4, then 7, then 8.
    auto v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value)
{
    if (value <= 0)
        return 0;
    int next = NextPowerOfTwo(value);
    // Covers exact powers and also values above 2^30, where NextPowerOfTwo returns less than its
    // input.
    if (next <= value)
        return next;
    int previous = next >> 1;
    return (next - value) <= (value - previous) ? next : previous;
}

float Mathf::PerlinNoise(float x, float y)
{
    float fx = std::floor(x);
    float fy = std::floor(y);
    // Wrap the lattice in float space first so huge inputs never overflow an int.
    int xi = static_cast<int>(std::fmod(fx, 256.0f) + (fx < 0.0f ? 256.0f : 0.0f)) & 255;
    // fmod keeps the sign of its input, so negative cells are shifted up by 256: -1 becomes 255.
    // The mask turns the 256 that comes from -256 into 0.
    int yi = static_cast<int>(std::fmod(fy, 256.0f) + (fy < 0.0f ? 256.0f : 0.0f)) & 255;
    float xf = x - fx;
    float yf = y - fy;
    float u = Fade(xf);
    float v = Fade(yf);

    // The first letter selects the x side and the second the y side. Adjacent cells hash a shared
    // corner to the same value, which keeps the noise continuous across cell borders.
    int aa = Hash(Hash(xi) + yi);
    int ab = Hash(Hash(xi) + yi + 1);
    int ba = Hash(Hash(xi + 1) + yi);
    int bb = Hash(Hash(xi + 1) + yi + 1);

    float x1 = LerpUnclamped(Gradient(aa, xf, yf), Gradient(ba, xf - 1.0f, yf), u);
    float x2 = LerpUnclamped(Gradient(ab, xf, yf - 1.0f), Gradient(bb, xf - 1.0f, yf - 1.0f), u);
    float n = LerpUnclamped(x1, x2, v);
    return Clamp01(0.5f + 0.5f * n);
}

float Mathf::GammaToLinearSpace(float value)
{
    // Near black the curve is a straight line. This branch also takes negative input, which pow
    // would turn into NaN.
    if (value <= 0.04045f)
        return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value)
{
    if (value <= 0.0031308f)
        return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

std::string Mathf::FormatFixed(float value, int decimals)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0.0f ? "Infinity" : "-Infinity";
    decimals = Clamp(decimals, 0, 9);
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // A float times a power of ten up to 10^9 is exact in a double, so the
    // tie test below sees the exact decimal value.
    double scaled = std::fabs(static_cast<double>(value)) * static_cast<double>(scale);
    // The sign is written separately because the digits come from the magnitude; signbit also
    // catches -0 and negatives that round to zero.
    std::string out = std::signbit(value) ? "-" : "";
    char buffer[64];
    // Below this limit a double still holds every integer exactly and the int64 cast fits. Larger
    // values go to to_chars, whose longest output here, 39 digits, a point and 9 decimals, fits
    // the buffer.
    if (scaled >= 9.0e15)
    {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::fixed, decimals);
        return out.append(buffer, result.ptr);
    }
    // Ties go to even, as the engine's text formatter does.
    auto rounded = static_cast<std::int64_t>(std::nearbyint(scaled));
    out += std::to_string(rounded / scale);
    if (decimals > 0)
    {
        std::string fraction = std::to_string(rounded % scale);
        out += '.';
        // Restores the leading zeros that to_string drops: 2.0625 with 3 decimals scales to
        // 2062.5, rounds to 2062, and its fraction 62 becomes "062".
        out.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        out += fraction;
    }
    return out;
}

}
