#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"

namespace engine
{

class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
class RectTransform;

/// Graphics in drawing order (the last one drawn on top): depth-first, parents before
/// children, siblings in order; a nested canvas with overrideSorting takes its subtree into a
/// layer of its own, and the layers are drawn by ascending sortingOrder (the root's own layer
/// has the root's order and goes first among equals). Across root canvases such a layer sorts
/// among the roots' layers, so a popup layer of order 10 inside a root of order 0 is drawn (and
/// hit) above another root of order 5. Inactive objects, disabled graphics and subtrees of
/// disabled nested canvases are left out.
struct DrawOrder
{
    DrawOrder() = delete;

    struct Entry
    {
        Graphic* graphic = nullptr;
        /// The same graphic when it is an Image, a RawImage or a Text (null otherwise).
        Image* image = nullptr;
        RawImage* rawImage = nullptr;
        Text* text = nullptr;
        /// Intersection of the rects (axis-aligned bounds in the canvas plane: screen pixels
        /// for a screen-space canvas) of the enabled RectMask2D and Mask components above the
        /// graphic; nothing when unclipped.
        std::optional<Rect> clip;
        /// False for the graphic of a Mask that does not show it: hit, but not drawn.
        bool visible = true;
    };

    /// Working storage of a collection, kept by a caller that collects every frame so that a
    /// steady tree allocates nothing once warm. Its contents mean nothing between calls.
    struct Scratch
    {
        struct Layer
        {
            int sortingOrder = 0;
            std::vector<Entry> entries;
        };
        /// The first layerCount are in use; the rest keep their capacity for the next call.
        std::vector<Layer> layers;
        std::size_t layerCount = 0;
        std::vector<Entry> pending;
        std::vector<Canvas*> roots;
        std::vector<std::size_t> layerOrder;
    };

    /// Appends the entries of this canvas's tree (from its root canvas).
    static void Collect(Canvas& canvas, std::vector<Entry>& out);
    static void Collect(Canvas& canvas, std::vector<Entry>& out, Scratch& scratch);
    /// Appends the entries of every enabled screen-space root canvas
    /// (Canvas::RootCanvasesInDrawOrder), all layers sorted together: what the screen overlay
    /// shows, and what hit testing walks from the top. World-space canvases are left out.
    static void CollectAll(std::vector<Entry>& out);
    static void CollectAll(std::vector<Entry>& out, Scratch& scratch);
    /// True when the point lies inside the entry's clip rect (always true when unclipped).
    static bool InsideClip(const Entry& entry, Vector2 screenPoint);
    /// Axis-aligned bounds of a node's world corners (x and y), in screen pixels under a
    /// screen-space canvas.
    static Rect WorldBounds(const RectTransform& rectTransform);
    /// Axis-aligned bounds of a node's corners in its root canvas's drawing plane (see
    /// RectTransform::localToCanvasPlaneMatrix): WorldBounds under a screen-space canvas.
    static Rect CanvasPlaneBounds(const RectTransform& rectTransform);
};

}
