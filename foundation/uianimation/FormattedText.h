#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/text/Format.h"
#include "engine/ui/Text.h"

namespace snowsling
{

/// A label with its own composite format ("x{0}", "{0:F1} km"): SetText fills the format with
/// the arguments in the current culture and writes the result to the label. Plain data held by
/// the screen that owns the label.
class FormattedText
{
public:
    /// The formatted text, also written to the label. Without a label nothing is formatted,
    /// the label stays as it is and the empty string comes back. A malformed format is logged
    /// by the formatter and written as it stands.
    template <typename... Args>
    std::string SetText(const Args&... args)
    {
        engine::Text* label = Text.TryGet();
        if (label == nullptr)
            return {};
        std::string text = engine::Format(textFormat, args...);
        label->SetText(text);
        return text;
    }

    // Editor data.
    engine::Ref<engine::Text> Text;
    std::string textFormat;
};

}
