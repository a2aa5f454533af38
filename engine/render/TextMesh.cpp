#include "engine/render/TextMesh.h"

#include "engine/core/Utf8.h"

#include <algorithm>

namespace engine
{

void TextMesh::SetFontSize(float value)
{
    _fontSize = std::max(value, 0.0f);
}

int TextMesh::lineCount() const
{
    return Utf8::LineCount(_text);
}

int TextMesh::longestLineLength() const
{
    return Utf8::LongestLineLength(_text);
}

Vector2 TextMesh::size() const
{
    const float lineHeight = _fontSize * kUnitsPerPoint;
    return {static_cast<float>(longestLineLength()) * lineHeight * kCharWidthPerLineHeight,
            static_cast<float>(lineCount()) * lineHeight};
}

Bounds TextMesh::localBounds() const
{
    const Vector2 s = size();
    const int column = static_cast<int>(_anchor) % 3;
    const int row = static_cast<int>(_anchor) / 3;
    // The anchor's point of the block sits at the origin: a left anchor puts the block to the
    // right of it, an upper anchor below it.
    const Vector3 center{static_cast<float>(1 - column) * s.x * 0.5f,
                         static_cast<float>(row - 1) * s.y * 0.5f, 0.0f};
    return Bounds(center, Vector3(s.x, s.y, 0.0f));
}

Bounds TextMesh::bounds() const
{
    return LocalToWorld(localBounds());
}

}
