#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"

namespace engine
{

class Canvas;
class Graphic;

/// What a renderer draws for the UI, in drawing order (the last item on top), in screen
/// pixels. Built on demand from the tree; it holds no state of its own.
struct DrawList
{
    enum class Kind
    {
        Quad,
        Text,
    };

    struct Item
    {
        Kind kind = Kind::Quad;
        Ref<Graphic> source;
        /// bottom-left, top-left, top-right, bottom-right; for an Image with preserveAspect the
        /// drawn part of the rect.
        std::array<Vector2, 4> corners{};
        /// Axis-aligned bounds of the corners.
        Rect rect;
        /// The graphic's colour × tint, alpha × the canvas groups' alpha.
        Color color;
        /// Where the item is cut (see DrawOrder); nothing when it is not.
        std::optional<Rect> clip;

        // Quads (Images).
        std::string sprite;
        Image::Type imageType = Image::Type::Simple;
        Image::FillMethod fillMethod = Image::FillMethod::Radial360;
        int fillOrigin = 0;
        float fillAmount = 1.0f;
        bool fillClockwise = true;

        // Text runs.
        std::string text;
        float fontSize = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
    };

    std::vector<Item> items;

    /// The items of this canvas's tree (from its root canvas): one quad per Image, one text run
    /// per Text. Left out: what DrawOrder leaves out (inactive, disabled), items whose colour
    /// ends at alpha 0 or below, empty texts, Filled images at fillAmount 0, items wholly outside
    /// their clip rect, hidden mask graphics, and graphics of other kinds.
    static DrawList Build(Canvas& canvas);
    /// Every enabled root canvas into one list, in drawing order (see DrawOrder::CollectAll).
    static DrawList BuildAll();
};

}
