#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{

struct DrawList;
class FontAtlas;

/// Turns the UI layer's draw list into triangles for one textured, coloured draw per batch.
/// Needs no GL context. Boxes sample the font atlas's opaque block and glyphs its letters, so
/// everything shares one texture and one shader: a batch ends only where the clip rect
/// changes (a mask), and the renderer draws it with that scissor.
///
/// Positions are the draw list's canvas plane (screen pixels, y up). The vectors keep their
/// capacity between builds, so a steady interface allocates nothing once warm.
class UiBatcher
{
public:
    struct Vertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
    };

    /// Consecutive vertices (whole triangles) drawn with one scissor; no clip draws unclipped.
    struct Batch
    {
        int firstVertex = 0;
        int vertexCount = 0;
        std::optional<Rect> clip;
    };

    /// Replaces the triangles with those of `list`, in its order (the last item on top).
    /// Images are boxes of their colour (sprites are ids without pictures; Filled images with a
    /// horizontal or vertical fill are cut to their fill), raw images boxes of their colour,
    /// texts lines of glyphs placed in their rect by alignment ('\n' breaks lines; rich-text
    /// tags are not drawn). Texts draw nothing without a loaded font.
    void Build(const DrawList& list, const FontAtlas& font);

    /// The size a text takes as Build lays it out at `fontSize`: its widest line by the number
    /// of lines times the line height (zero without a loaded font).
    Vector2 MeasureText(std::string_view text, float fontSize, const FontAtlas& font);

    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<Batch>& batches() const { return _batches; }

private:
    void BeginItem(const std::optional<Rect>& clip);
    void AddQuad(const Vertex& bottomLeft, const Vertex& topLeft, const Vertex& topRight,
                 const Vertex& bottomRight);

    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    /// The line being laid out or measured, kept so that long lines allocate once.
    std::string _line;
};

}
