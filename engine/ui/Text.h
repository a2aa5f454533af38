#pragma once

#include <string>

#include "engine/core/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine
{

/// Colours of a text's four corners, multiplied with its colour when enableVertexGradient.
struct VertexGradient
{
    Color topLeft = Color::white;
    Color topRight = Color::white;
    Color bottomLeft = Color::white;
    Color bottomRight = Color::white;
};

/// A label. The string is kept exactly as given (rich-text tags included); there are no fonts
/// headless, so sizes are estimates: each visible character is 0.5 × fontSize wide, each line
/// ('\n' separates lines, no wrapping) 1.2 × fontSize high. With richText, tags ("<...>") are
/// not counted as visible characters. Characters are UTF-8 code points.
class Text final : public Graphic, public ILayoutElement
{
public:
    static constexpr float kCharWidthPerFontSize = 0.5f;
    static constexpr float kLineHeightPerFontSize = 1.2f;

    const std::string& text() const { return _text; }
    void SetText(std::string value) { _text = std::move(value); }

    /// The size in use: the set size, or with enableAutoSizing the largest size within
    /// [fontSizeMin, fontSizeMax] at which the estimate fits the rect (never below the minimum).
    float fontSize() const;
    /// The size set, whatever auto sizing does.
    float fontSizeSet() const { return _fontSize; }
    /// Values below 0 are raised to 0.
    void SetFontSize(float value);

    bool enableAutoSizing() const { return _autoSizing; }
    void SetEnableAutoSizing(bool value) { _autoSizing = value; }
    float fontSizeMin() const { return _fontSizeMin; }
    void SetFontSizeMin(float value) { _fontSizeMin = value; }
    float fontSizeMax() const { return _fontSizeMax; }
    void SetFontSizeMax(float value) { _fontSizeMax = value; }

    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor value) { _alignment = value; }
    bool richText() const { return _richText; }
    void SetRichText(bool value) { _richText = value; }

    bool enableVertexGradient() const { return _gradientEnabled; }
    void SetEnableVertexGradient(bool value) { _gradientEnabled = value; }
    const VertexGradient& colorGradient() const { return _gradient; }
    void SetColorGradient(const VertexGradient& value) { _gradient = value; }
    /// A two-colour gradient: top corners `top`, bottom corners `bottom`.
    void SetGradient(const Color& top, const Color& bottom);

    /// The text with rich-text tags removed (as given when richText is off).
    std::string visibleText() const;
    /// Lines and the longest line's visible characters, as the size estimate counts them.
    int lineCount() const;
    int longestLineLength() const;

    /// Estimated size of the whole text at a font size (fontSizeSet(), or fontSizeMax()
    /// with auto sizing, so a fitter and auto sizing do not feed each other).
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float flexibleHeight() const override { return -1.0f; }

private:
    float LayoutFontSize() const { return _autoSizing ? _fontSizeMax : _fontSize; }

    std::string _text;
    float _fontSize = 36.0f;
    float _fontSizeMin = 18.0f;
    float _fontSizeMax = 72.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    VertexGradient _gradient;
    bool _autoSizing = false;
    bool _richText = true;
    bool _gradientEnabled = false;
};

}
