/*
 * Lays out boxes and text as six-vertex quads in one vertex list, and splits that list into
 * batches by clip rect. Build walks the items in order: each drawn item first calls BeginItem to
 * settle its batch, then AddQuad appends to the last batch. Build and MeasureText split text with
 * the same NextLine and share the `_line` buffer, so measured and drawn line counts agree.
 */
#include "engine/render/gl/UiBatcher.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/DrawList.h"

namespace engine
{

namespace
{

// Compares exactly, without a tolerance: a clip that differs by a rounding error starts a new
// batch. Two absent clips count as equal.
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

UiBatcher::Vertex At(Vector2 point, Vector2 uv, const Color& color)
{
    return {point.x, point.y, uv.x, uv.y, color.r, color.g, color.b, color.a};
}

// Keeps the fraction t of a quad along two opposite edges, each running from corner `first` to
// corner `second`: the part at the edges' start, or at their end when fromEnd.
void CutAlong(std::array<Vector2, 4>& corners, const std::array<std::pair<int, int>, 2>& edges, float t,
              bool fromEnd)
{
    // With t = 0.25 on an edge from x = 0 to x = 100, the second corner moves to 25, or with
    // fromEnd the first moves to 75. Working along the edges keeps the cut right for rotated
    // quads. The two edges must not share a corner, or the second cut would start from a moved
    // one.
    for (const auto& [first, second] : edges)
    {
        const Vector2 along =
            corners[static_cast<std::size_t>(second)] - corners[static_cast<std::size_t>(first)];
        if (fromEnd)
            corners[static_cast<std::size_t>(first)] = corners[static_cast<std::size_t>(second)] - along * t;
        else
            corners[static_cast<std::size_t>(second)] = corners[static_cast<std::size_t>(first)] + along * t;
    }
}

// The next line of a text with its rich-text tags left out (a '<' without a closing '>' is
// drawn, as the UI layer counts it). Writes into `line`, which keeps its capacity.
std::size_t NextLine(std::string_view text, std::size_t start, std::string& line)
{
    line.clear();
    std::size_t i = start;
    while (i < text.size() && text[i] != '\n')
    {
        if (text[i] == '<')
        {
            // The search also stops at a line break, so a tag cannot span lines: "a<b\nc>d" gives
            // the lines "a<b" and "c>d".
            const std::size_t close = text.find_first_of(">\n", i + 1);
            if (close != std::string_view::npos && text[close] == '>')
            {
                i = close + 1;
                continue;
            }
        }
        line.push_back(text[i++]);
    }
    // Returns the start of the next line, or size + 1 after the last one, which ends the callers'
    // `i <= text.size()` loops. A text ending in '\n' therefore has an empty last line, and an
    // empty text counts as one line.
    return i < text.size() ? i + 1 : text.size() + 1;
}

}

void UiBatcher::BeginItem(const std::optional<Rect>& clip)
{
    // A batch still without vertices, as after a text with nothing to draw, is taken over with the
    // new clip. Its firstVertex is still right because nothing was appended since.
    if (!_batches.empty() && _batches.back().vertexCount == 0)
        _batches.back().clip = clip;
    else if (_batches.empty() || !SameClip(_batches.back().clip, clip))
        _batches.push_back(Batch{static_cast<int>(_vertices.size()), 0, clip});
}

void UiBatcher::AddQuad(const Vertex& bottomLeft, const Vertex& topLeft, const Vertex& topRight,
                        const Vertex& bottomRight)
{
    // Two triangles share the diagonal from bottom left to top right and wind the same way.
    // BeginItem must have run before, since the count goes to the last batch.
    _vertices.push_back(bottomLeft);
    _vertices.push_back(topLeft);
    _vertices.push_back(topRight);
    _vertices.push_back(bottomLeft);
    _vertices.push_back(topRight);
    _vertices.push_back(bottomRight);
    _batches.back().vertexCount += 6;
}

void UiBatcher::Build(const DrawList& list, const FontAtlas& font)
{
    _vertices.clear();
    _batches.clear();
    const Vector2 opaque = font.opaqueTexel();
    std::string& line = _line;
    for (const DrawList::Item& item : list.items)
    {
        if (item.kind == DrawList::Kind::Text)
        {
            // Skipped before BeginItem, so such a text opens no batch.
            if (!font.loaded() || item.fontSize <= 0.0f)
                continue;
            BeginItem(item.clip);
            const float scale = item.fontSize / FontAtlas::kBakePixels;
            const float lineHeight = font.lineHeight() * scale;
            const std::string_view text = item.text;
            int lines = 0;
            // A first pass only counts lines, because the block's height must be known before its
            // top can be placed.
            for (std::size_t i = 0; i <= text.size(); ++lines)
                i = NextLine(text, i, line);
            // The alignment value is read as a 3 by 3 grid, row by row from the top left: 5 gives
            // column 2 and row 1, the right of the middle row.
            const int column = static_cast<int>(item.alignment) % 3;
            const int row = static_cast<int>(item.alignment) / 3;
            const float blockHeight = static_cast<float>(lines) * lineHeight;
            // y points up, so a centred block starts half its height above the rect's middle: a
            // rect from 0 to 100 with a block of 40 gives a top of 70, and the text fills 70 down
            // to 30.
            const float top = row == 0   ? item.rect.yMax()
                              : row == 1 ? item.rect.y + (item.rect.height + blockHeight) * 0.5f
                                         : item.rect.y + blockHeight;
            float baseline = top - font.ascent() * scale;
            for (std::size_t i = 0; i <= text.size(); baseline -= lineHeight)
            {
                i = NextLine(text, i, line);
                const float width = font.MeasureLine(line, item.fontSize);
                float pen = column == 0   ? item.rect.x
                            : column == 1 ? item.rect.x + (item.rect.width - width) * 0.5f
                                          : item.rect.xMax() - width;
                // The loop has no step of its own: NextCodePoint moves `k` past the bytes it
                // reads.
                for (std::size_t k = 0; k < line.size();)
                {
                    const FontAtlas::Glyph& glyph = font.GlyphFor(FontAtlas::NextCodePoint(line, k));
                    // A glyph without width adds no quad but still advances the pen below.
                    if (glyph.x1 > glyph.x0)
                    {
                        const float x0 = pen + glyph.x0 * scale;
                        const float x1 = pen + glyph.x1 * scale;
                        // Glyph boxes measure y downwards from the baseline while the canvas has y
                        // up, so y1 gives the lower edge and v1 goes with the bottom corners.
                        const float y0 = baseline - glyph.y1 * scale;
                        const float y1 = baseline - glyph.y0 * scale;
                        AddQuad(At({x0, y0}, {glyph.u0, glyph.v1}, item.color),
                                At({x0, y1}, {glyph.u0, glyph.v0}, item.color),
                                At({x1, y1}, {glyph.u1, glyph.v0}, item.color),
                                At({x1, y0}, {glyph.u1, glyph.v1}, item.color));
                    }
                    pen += glyph.advance * scale;
                }
            }
            continue;
        }

        // Cut as a copy, since the draw list is const. Corners run bottom left, top left, top
        // right, bottom right, which the index pairs below rely on.
        std::array<Vector2, 4> corners = item.corners;
        if (item.kind == DrawList::Kind::Quad && item.imageType == Image::Type::Filled &&
            item.fillAmount < 1.0f)
        {
            // Linear fills cut the box from their origin (0: left or bottom); radial fills have
            // no cut shape yet and draw whole.
            const float t = Mathf::Clamp01(item.fillAmount);
            const bool fromEnd = item.fillOrigin == 1;
            if (item.fillMethod == Image::FillMethod::Horizontal)
                CutAlong(corners, {{{0, 3}, {1, 2}}}, t, fromEnd); // bottom and top edges
            else if (item.fillMethod == Image::FillMethod::Vertical)
                CutAlong(corners, {{{0, 1}, {3, 2}}}, t, fromEnd); // left and right edges
        }
        BeginItem(item.clip);
        AddQuad(At(corners[0], opaque, item.color), At(corners[1], opaque, item.color),
                At(corners[2], opaque, item.color), At(corners[3], opaque, item.color));
    }
}

// Overwrites `_line`, so it is not const. An empty text still measures one line high, with the
// same scale from baked to requested size as in Build.
Vector2 UiBatcher::MeasureText(std::string_view text, float fontSize, const FontAtlas& font)
{
    if (!font.loaded() || fontSize <= 0.0f)
        return Vector2::zero;
    float width = 0.0f;
    int lines = 0;
    for (std::size_t i = 0; i <= text.size(); ++lines)
    {
        i = NextLine(text, i, _line);
        width = std::max(width, font.MeasureLine(_line, fontSize));
    }
    return {width, static_cast<float>(lines) * font.lineHeight() * fontSize / FontAtlas::kBakePixels};
}

}
