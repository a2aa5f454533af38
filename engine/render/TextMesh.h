#pragma once

#include <string>

#include "engine/core/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// How the lines of a block line up with each other.
enum class TextAlignment
{
    Left,
    Center,
    Right
};

/// Text on a 3D object (a floating name label, a score in the world), recorded for a
/// renderer: the string, its size, colour, anchor and alignment.
///
/// The text lies in the object's local x-y plane, reading along +x with +y up, facing a
/// camera that looks along +z at it. There are no fonts headless, so its size is an
/// estimate: a line is fontSize × kUnitsPerPoint local units high (10 points make one unit)
/// and each character (UTF-8 code point) half that wide; '\n' separates lines, nothing wraps.
class TextMesh final : public Renderer
{
public:
    static constexpr float kUnitsPerPoint = 0.1f;
    static constexpr float kCharWidthPerLineHeight = 0.5f;

    const std::string& text() const { return _text; }
    void SetText(std::string value) { _text = std::move(value); }
    float fontSize() const { return _fontSize; }
    /// Values below 0 are raised to 0.
    void SetFontSize(float value);
    const Color& color() const { return _color; }
    void SetColor(const Color& value) { _color = value; }
    TextAnchor anchor() const { return _anchor; }
    void SetAnchor(TextAnchor value) { _anchor = value; }
    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment value) { _alignment = value; }

    /// 0 for an empty text.
    int lineCount() const;
    /// Code points of the longest line.
    int longestLineLength() const;
    /// The block's estimated width and height in local units.
    Vector2 size() const;
    /// The block in local space, placed by the anchor; zero depth.
    Bounds localBounds() const;
    Bounds bounds() const override;

private:
    std::string _text;
    float _fontSize = 10.0f;
    Color _color = Color::white;
    TextAnchor _anchor = TextAnchor::MiddleCenter;
    TextAlignment _alignment = TextAlignment::Center;
};

}
