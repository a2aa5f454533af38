#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine
{

/// A TrueType font baked once into an alpha texture (code points 32..255 at kBakePixels), with a
/// small fully opaque block so plain boxes and glyphs share one texture and one draw. Needs no
/// GL context: the renderer uploads pixels().
class FontAtlas
{
public:
    static constexpr float kBakePixels = 48.0f;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;
    static constexpr char32_t kFirstCodePoint = 32;
    static constexpr char32_t kLastCodePoint = 255;

    /// One glyph at kBakePixels: its box relative to the pen on the baseline (y down, as fonts
    /// have it), its texture coordinates (v from the top row) and how far it moves the pen.
    struct Glyph
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
        float advance = 0.0f;
    };

    /// The font most Debian systems carry (fonts-dejavu-core).
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Holds only the opaque block until Load.
    FontAtlas();

    /// Bakes the font file. False (with one logged error) when the file is missing or not a
    /// font; the atlas then holds only the opaque block and texts draw nothing.
    bool Load(const std::string& ttfPath);
    bool loaded() const { return _loaded; }

    /// Alpha, kWidth x kHeight, rows from the top. Always allocated, so the texture exists even
    /// without a font.
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    /// Texture coordinates inside the opaque block.
    Vector2 opaqueTexel() const;

    /// At kBakePixels; scale by fontSize / kBakePixels.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float lineHeight() const { return _ascent - _descent + _lineGap; }

    /// The glyph of a code point; code points the atlas lacks read as '?'.
    const Glyph& GlyphFor(char32_t codePoint) const;
    /// Width of one line of UTF-8 text at fontSize pixels (tags are not stripped here).
    float MeasureLine(std::string_view utf8, float fontSize) const;

    /// Decodes one UTF-8 code point at `index` and moves past it; broken bytes read as '?'.
    static char32_t NextCodePoint(std::string_view utf8, std::size_t& index);

private:
    bool _loaded = false;
    std::vector<std::uint8_t> _pixels =
        std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, 0);
    std::array<Glyph, kLastCodePoint - kFirstCodePoint + 1> _glyphs{};
    float _ascent = kBakePixels * 0.8f;
    float _descent = -kBakePixels * 0.2f;
    float _lineGap = 0.0f;
};

}
