/*
 * Converts colours between float and byte channels, RGB and HSV, sRGB and linear, and hex text.
 * Byte output passes through ToByte, by way of the Color32 constructor, so the hex writers inherit
 * its clamping and rounding. Parsing goes the other way, from digits to Color32 to Color. The
 * clamped Lerp functions only limit t and leave the blending to their unclamped counterparts.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine
{

namespace
{

std::uint8_t ToByte(float channel)
{
    // Clamping keeps the cast within a byte, and rounding stops it from truncating: 0.999 becomes
    // 254.745 and then 255, not 254.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHex(std::string& out, std::uint8_t value)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
}

}

float& Color::operator[](int index)
{
    assert(index >= 0 && index < 4);
    switch (index)
    {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    default:
        return a;
    }
}

float Color::operator[](int index) const
{
    // Shares the switch of the non-const overload; the reference it returns is only read here.
    return const_cast<Color&>(*this)[index];
}

Color Color::linear() const
{
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const
{
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const
{
    std::string out = "RGBA(";
    out += Mathf::FormatFixed(r, 3);
    out += ", ";
    out += Mathf::FormatFixed(g, 3);
    out += ", ";
    out += Mathf::FormatFixed(b, 3);
    out += ", ";
    out += Mathf::FormatFixed(a, 3);
    out += ")";
    return out;
}

Color Color::Lerp(Color a, Color b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v)
{
    float max = rgb.maxColorComponent();
    float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    float delta = max - min;
    v = max;
    // All channels are equal, so hue has no meaning and its formula would divide by zero; hue and
    // saturation are reported as 0.
    if (delta <= 0.0f)
    {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = max > 0.0f ? delta / max : 0.0f;
    float hue;
    // Hue is counted in sixths of a circle, with red at 0, green at 2 and blue at 4, plus an
    // offset towards the neighbouring primary.
    if (rgb.r >= max)
        hue = (rgb.g - rgb.b) / delta;
    else if (rgb.g >= max)
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    else
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    hue /= 6.0f;
    // Only the red branch can go negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which wraps to
    // 0.917.
    if (hue < 0.0f)
        hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr)
{
    // Zero saturation keeps this grey.
    Color result{v, v, v, 1.0f};
    if (s > 0.0f)
    {
        float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
        // The remainder keeps the index in 0..5 even if rounding brings sector up to 6.
        int index = static_cast<int>(std::floor(sector)) % 6;
        float f = sector - std::floor(sector);
        // Within a sector one channel stays at v and one at p, while the third falls as q or rises
        // as t. For h = 0.5, s = 1, v = 1, sector is 3 and f is 0, so p = 0, q = 1 and case 3
        // gives cyan (0, 1, 1).
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (index)
        {
        case 0:
            result = {v, t, p, 1.0f};
            break;
        case 1:
            result = {q, v, p, 1.0f};
            break;
        case 2:
            result = {p, v, t, 1.0f};
            break;
        case 3:
            result = {p, q, v, 1.0f};
            break;
        case 4:
            result = {t, p, v, 1.0f};
            break;
        default:
            result = {v, p, q, 1.0f};
            break;
        }
    }
    if (!hdr)
    {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::string Color32::ToString() const
{
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

Color32 Color32::Lerp(Color32 a, Color32 b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t)
{
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        // The bytes promote to int, so to - from may be negative. The clamp is needed because t
        // may lie outside 0..1.
        float value = Mathf::Clamp(from + (to - from) * t, 0.0f, 255.0f);
        // This truncates, unlike ToByte: halfway from 0 to 255 is 127.5 and gives 127.
        return static_cast<std::uint8_t>(value);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color)
{
    if (htmlString.empty() || htmlString.front() != '#')
        return false;
    std::string_view digits = htmlString.substr(1);
    std::size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return false;

    int values[8] = {};
    // Every digit is checked before color is written, so a bad one leaves the caller's value
    // alone.
    for (std::size_t i = 0; i < count; ++i)
    {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0)
            return false;
    }
    std::uint8_t channels[4] = {0, 0, 0, 255};
    bool shortForm = count <= 4;
    std::size_t channelCount = shortForm ? count : count / 2;
    for (std::size_t c = 0; c < channelCount; ++c)
    {
        // A short digit stands for itself doubled, and 17 is 0x11: 8 becomes 136 (0x88) and F
        // becomes 255. "#80F" therefore gives 136, 0, 255.
        int value = shortForm ? values[c] * 17 : values[c * 2] * 16 + values[c * 2 + 1];
        channels[c] = static_cast<std::uint8_t>(value);
    }
    color = Color32{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color color)
{
    // The conversion limits HDR channels, so 2.0 is written as FF.
    Color32 c = color;
    std::string out;
    AppendHex(out, c.r);
    AppendHex(out, c.g);
    AppendHex(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color)
{
    Color32 c = color;
    std::string out = ToHtmlStringRGB(color);
    AppendHex(out, c.a);
    return out;
}

}
