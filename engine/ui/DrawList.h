#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"

namespace engine
{

class Canvas;
class Graphic;

/// What a renderer draws for the UI, in drawing order (the last item on top). Built on demand
/// from the tree; it holds no state of its own beyond storage: a list the caller keeps and
/// builds into every frame (the `into` overloads) reuses its items, their strings and its
/// collection scratch, so a steady interface allocates nothing once warm.
///
/// Positions are in the canvas plane: screen pixels for the screen-space overlay (BuildAll);
/// for a world-space canvas (BuildWorldSpace) the root canvas's own units, which canvasToWorld
/// takes into the 3D world, so the 3D renderer draws the flat list on the canvas's plane with
/// its camera and clips in plane units.
struct DrawList
{
    enum class Kind
    {
        /// An Image: a sprite or a plain box.
        Quad,
        Text,
        /// A RawImage: a texture by id with its uv rect.
        RawImage,
    };

    struct Item
    {
        Kind kind = Kind::Quad;
        Ref<Graphic> source;
        /// bottom-left, top-left, top-right, bottom-right, in the canvas plane; for an Image
        /// with preserveAspect the drawn part of the rect.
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

        // Raw images: the texture id (empty: a plain box) and the part of it shown, in
        // texture coordinates (see RawImage::uvRect).
        std::string texture;
        Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    };

    std::vector<Item> items;
    /// True for the list of a world-space canvas.
    bool worldSpace = false;
    /// Canvas plane to world: identity for the screen overlay (the plane is the screen), the
    /// root canvas's Transform for a world-space canvas.
    Matrix4x4 canvasToWorld = Matrix4x4::identity;
    /// The root canvas of a list built for one canvas (Build, BuildWorldSpace); null for BuildAll.
    Ref<Canvas> canvas;

    /// The items of this canvas's tree (from its root canvas, screen-space or world-space): one
    /// quad per Image, one text run per Text, one raw quad per RawImage. Left out: what
    /// DrawOrder leaves out (inactive, disabled), items whose colour ends at alpha 0 or below,
    /// empty texts, Filled images at fillAmount 0, items wholly outside their clip rect, hidden
    /// mask graphics, and graphics of other kinds.
    static DrawList Build(Canvas& canvas);
    static void Build(Canvas& canvas, DrawList& into);
    /// Every enabled screen-space root canvas into one list, in drawing order (see
    /// DrawOrder::CollectAll): the screen overlay, drawn after the 3D scene.
    static DrawList BuildAll();
    static void BuildAll(DrawList& into);
    /// One list per enabled world-space root canvas (Canvas::WorldSpaceRootCanvases order).
    /// The `into` form resizes the vector to the number of canvases and rebuilds each list in
    /// place; `roots` is the caller's storage for the canvases.
    static std::vector<DrawList> BuildWorldSpace();
    static void BuildWorldSpace(std::vector<DrawList>& into, std::vector<Canvas*>& roots);

    /// Working storage of the `into` builds (not part of the list's value).
    struct Storage
    {
        std::vector<DrawOrder::Entry> entries;
        DrawOrder::Scratch order;
    } storage;
};

}
