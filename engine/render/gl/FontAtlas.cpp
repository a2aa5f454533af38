/*
 * Turns a font file into a one-byte-per-pixel texture image and answers layout questions about it.
 * Load reads the file, packs the glyphs above the reserved bottom rows and stores one box per code
 * point; until it succeeds the glyph table stays zeroed and text has no width. MeasureLine walks a
 * string with NextCodePoint and sums the advances GlyphFor finds. Nothing here calls GL, so Load
 * must run before the pixels are uploaded for the glyphs to reach the texture.
 */
#include "engine/render/gl/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Debug.h"

namespace engine
{

namespace
{

// The bottom rows are kept out of the packer and filled opaque: plain boxes sample there, so
// boxes and glyphs draw with one texture and one shader in one batch.
constexpr int kOpaqueRows = 4;

}

FontAtlas::FontAtlas()
{
    std::fill(_pixels.end() - static_cast<std::ptrdiff_t>(kWidth) * kOpaqueRows, _pixels.end(),
              std::uint8_t{255});
}

bool FontAtlas::Load(const std::string& ttfPath)
{
    std::ifstream file(ttfPath, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which the check below catches before
    // stb_truetype reads from it.
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::fill(_pixels.begin(), _pixels.end(), std::uint8_t{0});
    std::fill(_pixels.end() - static_cast<std::ptrdiff_t>(kWidth) * kOpaqueRows, _pixels.end(),
              std::uint8_t{255});
    _loaded = false;
    _glyphs = {};

    stbtt_fontinfo info;
    if (font.empty() || stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)) == 0)
    {
        Debug::LogError("FontAtlas: cannot read the font " + ttfPath + "; texts will not be drawn");
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(lineGap) * scale;

    std::vector<stbtt_packedchar> packed(_glyphs.size());
    stbtt_pack_context context;
    // The packer is told of 508 rows (512 - 4), so no glyph can land on the opaque block.
    bool ok =
        stbtt_PackBegin(&context, _pixels.data(), kWidth, kHeight - kOpaqueRows, kWidth, 1, nullptr) != 0;
    if (ok)
    {
        ok = stbtt_PackFontRange(&context, font.data(), 0, kBakePixels, static_cast<int>(kFirstCodePoint),
                                 static_cast<int>(packed.size()), packed.data()) != 0;
        stbtt_PackEnd(&context);
    }
    if (!ok)
    {
        Debug::LogError("FontAtlas: the font " + ttfPath +
                        " does not fit the atlas; texts will not be drawn");
        return false;
    }
    // The pen restarts at 0 for each glyph, so the boxes are relative to it. The full kHeight is
    // passed, not the packer's 508, because texture coordinates span the whole image.
    for (std::size_t i = 0; i < packed.size(); ++i)
    {
        float x = 0.0f;
        float y = 0.0f;
        stbtt_aligned_quad quad;
        stbtt_GetPackedQuad(packed.data(), kWidth, kHeight, static_cast<int>(i), &x, &y, &quad, 0);
        _glyphs[i] =
            Glyph{quad.x0, quad.y0, quad.x1, quad.y1, quad.s0, quad.t0, quad.s1, quad.t1, packed[i].xadvance};
    }
    _loaded = true;
    return true;
}

Vector2 FontAtlas::opaqueTexel() const
{
    // v is 510 / 512, the middle of opaque rows 508 to 511, so linear filtering blends opaque
    // texels only.
    return {2.5f / static_cast<float>(kWidth), (static_cast<float>(kHeight) - kOpaqueRows / 2.0f) / kHeight};
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codePoint) const
{
    if (codePoint < kFirstCodePoint || codePoint > kLastCodePoint)
        codePoint = U'?';
    return _glyphs[codePoint - kFirstCodePoint];
}

float FontAtlas::MeasureLine(std::string_view utf8, float fontSize) const
{
    float width = 0.0f;
    for (std::size_t i = 0; i < utf8.size();)
        width += GlyphFor(NextCodePoint(utf8, i)).advance;
    return width * fontSize / kBakePixels;
}

// Requires index < utf8.size(). Bytes C3 A9 give 3, then (3 << 6) | 0x29 = 233.
char32_t FontAtlas::NextCodePoint(std::string_view utf8, std::size_t& index)
{
    const auto lead = static_cast<unsigned char>(utf8[index++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        value = lead & 0x07;
    }
    else
        return U'?';
    for (int k = 0; k < extra; ++k)
    {
        // The offending byte is not consumed, so the next call starts on it and a cut sequence
        // cannot swallow the following character.
        if (index >= utf8.size() || (static_cast<unsigned char>(utf8[index]) & 0xC0) != 0x80)
            return U'?';
        value = (value << 6) | (static_cast<unsigned char>(utf8[index++]) & 0x3F);
    }
    return value;
}

}
