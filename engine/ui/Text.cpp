/*
 * Estimates a label's size from its line and character counts, and its font size from the rect
 * when auto sizing. The preferred sizes use LayoutFontSize, which does not depend on the rect.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Utf8.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
float Text::fontSize() const
{
    if (!_autoSizing)
        return _fontSize;
    const int lines = lineCount();
    const int longest = longestLineLength();
    float fit = _fontSizeMax;
    if (lines > 0)
    {
        const Rect r = rectTransform().rect();
        // Ten characters on one line in a 100 by 30 rect allow 100 / (0.5 * 10) = 20 by width and
        // 30 / 1.2 = 25 by height, so 20 is used.
        if (longest > 0)
            fit = std::min(fit, r.width / (kCharWidthPerFontSize * static_cast<float>(longest)));
        fit = std::min(fit, r.height / (kLineHeightPerFontSize * static_cast<float>(lines)));
    }
    // Applied last, so the minimum wins over the fit.
    return std::max(fit, _fontSizeMin);
}

void Text::SetFontSize(float value)
{
    _fontSize = std::max(0.0f, value);
}

void Text::SetGradient(const Color& top, const Color& bottom)
{
    _gradient = VertexGradient{top, top, bottom, bottom};
}

std::string Text::visibleText() const
{
    if (!_richText)
        return _text;
    std::string out;
    out.reserve(_text.size());
    for (std::size_t i = 0; i < _text.size(); ++i)
    {
        if (_text[i] == '<')
        {
            // A '<' with no '>' after it is kept as text; "<b>Hi</b>" gives "Hi".
            const std::size_t close = _text.find('>', i + 1);
            if (close != std::string::npos)
            {
                i = close;
                continue;
            }
        }
        out.push_back(_text[i]);
    }
    return out;
}

int Text::lineCount() const
{
    return Utf8::LineCount(_text);
}

int Text::longestLineLength() const
{
    return Utf8::LongestLineLength(visibleText());
}

float Text::preferredWidth() const
{
    return kCharWidthPerFontSize * LayoutFontSize() * static_cast<float>(longestLineLength());
}

float Text::preferredHeight() const
{
    return kLineHeightPerFontSize * LayoutFontSize() * static_cast<float>(lineCount());
}

}
