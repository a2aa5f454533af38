/*
 * Walks canvas trees and produces their graphics in drawing order, each with its clip rect and
 * visibility. Collector goes depth-first and puts the graphics into layers, opening a new one for
 * a nested canvas that overrides sorting; Flatten then sorts the layers and appends their entries
 * to the output. The working data lives in Scratch, whose layerCount must be 0 when a collection
 * starts. Separate helpers test a point against a clip and compute the axis-aligned bounds of a
 * node's corners.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{
namespace
{
using Scratch = DrawOrder::Scratch;

// A layer for the next subtree, reusing a kept one (and its entries' capacity) when there is one.
std::size_t NewLayer(Scratch& scratch, int sortingOrder)
{
    // layerCount can be below layers.size(): after a call that used three layers, the next call
    // refills those three and grows the vector only for a fourth.
    if (scratch.layerCount == scratch.layers.size())
        scratch.layers.emplace_back();
    Scratch::Layer& layer = scratch.layers[scratch.layerCount];
    layer.sortingOrder = sortingOrder;
    layer.entries.clear();
    // Returns an index rather than a reference, because a later emplace_back may move the layers
    // while the walk still writes to this one.
    return scratch.layerCount++;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b)
{
    // No clip so far means unbounded, so b alone is the result.
    if (!a)
        return b;
    const float xMin = std::max(a->xMin(), b.xMin());
    const float yMin = std::max(a->yMin(), b.yMin());
    const float xMax = std::min(a->xMax(), b.xMax());
    const float yMax = std::min(a->yMax(), b.yMax());
    // Disjoint rects give an empty rect instead of an inverted one: x ranges 0..10 and 20..30 give
    // xMin 20 and xMax 10, which is raised to 20 for a width of 0.
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

class Collector
{
public:
    explicit Collector(Scratch& scratch) : _scratch(scratch) {}

    // Adds the node's own graphics to the layer, then recurses into its active children. clip is
    // what the ancestors impose; masks on the node narrow only childClip, so they cut its children
    // but not its own graphic.
    void Visit(const GameObject& node, std::size_t layerIndex, const std::optional<Rect>& clip)
    {
        std::optional<Rect> childClip = clip;
        bool maskHidesGraphic = false;
        for (const auto& component : node.components())
        {
            if (!component->IsAlive())
                continue;
            const std::uint16_t flags = detail::TypeFlagsOf(*component);
            if (flags & detail::kGraphicType)
            {
                auto* graphic = static_cast<Graphic*>(component.get());
                if (graphic->isActiveAndEnabled())
                {
                    DrawOrder::Entry entry;
                    entry.graphic = graphic;
                    if (flags & detail::kImageType)
                        entry.image = static_cast<Image*>(component.get());
                    if (flags & detail::kRawImageType)
                        entry.rawImage = static_cast<RawImage*>(component.get());
                    if (flags & detail::kTextType)
                        entry.text = static_cast<Text*>(component.get());
                    // Held back until all components have been read, since a Mask that comes after
                    // the graphic can still hide it.
                    _scratch.pending.push_back(entry);
                }
            }
            else if (flags & detail::kRectMask2DType)
            {
                auto* rectMask = static_cast<RectMask2D*>(component.get());
                if (rectMask->isActiveAndEnabled())
                    childClip = Intersect(childClip, rectMask->canvasRect());
            }
            else if (flags & detail::kMaskType)
            {
                auto* mask = static_cast<Mask*>(component.get());
                if (mask->isActiveAndEnabled())
                {
                    childClip = Intersect(childClip, mask->canvasRect());
                    maskHidesGraphic = !mask->showMaskGraphic();
                }
            }
        }
        for (DrawOrder::Entry& entry : _scratch.pending)
        {
            entry.clip = clip;
            entry.visible = !maskHidesGraphic;
            _scratch.layers[layerIndex].entries.push_back(entry);
        }
        // Must be empty before the recursion, because the children use the same pending list and
        // would otherwise add this node's graphics again.
        _scratch.pending.clear();

        for (const auto& child : node.childObjects())
        {
            if (!child->activeInHierarchy())
                continue;
            std::size_t childLayer = layerIndex;
            if (const Canvas* nested = detail::FindExact<Canvas>(*child))
            {
                if (!nested->enabled())
                    continue;
                // Without overrideSorting the nested canvas stays in its parent's layer and draws
                // in plain tree order.
                if (nested->overrideSorting())
                    childLayer = NewLayer(_scratch, nested->sortingOrder());
            }
            // A layer of its own changes only the sorting; the clip of the masks above still
            // applies to the nested canvas.
            Visit(*child, childLayer, childClip);
        }
    }

private:
    Scratch& _scratch;
};

void CollectLayers(Canvas& canvas, Scratch& scratch)
{
    Canvas& root = canvas.rootCanvas();
    // A disabled or inactive root opens no layer and so contributes no entries.
    if (!root.isActiveAndEnabled())
        return;
    // Opened before the walk, so the root's layer has a lower index than the nested layers of its
    // tree and wins ties against them.
    const std::size_t rootLayer = NewLayer(scratch, root.sortingOrder());
    Collector collector(scratch);
    collector.Visit(root.gameObject(), rootLayer, std::nullopt);
}

void Flatten(Scratch& scratch, std::vector<DrawOrder::Entry>& out)
{
    // Among equal orders, layers stay in the order they were collected: the index breaks ties,
    // so a plain sort of indices gives the stable order without stable_sort's buffer.
    std::vector<std::size_t>& order = scratch.layerOrder;
    order.clear();
    for (std::size_t i = 0; i < scratch.layerCount; ++i)
        order.push_back(i);
    std::sort(order.begin(), order.end(), [&scratch](std::size_t a, std::size_t b) {
        const int orderA = scratch.layers[a].sortingOrder;
        const int orderB = scratch.layers[b].sortingOrder;
        return orderA != orderB ? orderA < orderB : a < b;
    });
    // Layers 0, 1 and 2 with sorting orders 0, 10 and 5 are appended as 0, 2, 1.
    for (std::size_t index : order)
    {
        const std::vector<DrawOrder::Entry>& entries = scratch.layers[index].entries;
        out.insert(out.end(), entries.begin(), entries.end());
    }
}
}

void DrawOrder::Collect(Canvas& canvas, std::vector<Entry>& out)
{
    Scratch scratch;
    Collect(canvas, out, scratch);
}

void DrawOrder::Collect(Canvas& canvas, std::vector<Entry>& out, Scratch& scratch)
{
    // Frees the layers for reuse while keeping their memory; without it Flatten would append the
    // layers of the previous call again.
    scratch.layerCount = 0;
    CollectLayers(canvas, scratch);
    Flatten(scratch, out);
}

void DrawOrder::CollectAll(std::vector<Entry>& out)
{
    Scratch scratch;
    CollectAll(out, scratch);
}

void DrawOrder::CollectAll(std::vector<Entry>& out, Scratch& scratch)
{
    scratch.layerCount = 0;
    Canvas::RootCanvasesInDrawOrder(scratch.roots);
    for (Canvas* root : scratch.roots)
        CollectLayers(*root, scratch);
    // Runs once after all roots are collected, so that a nested layer of one root can land between
    // the layers of others.
    Flatten(scratch, out);
}

bool DrawOrder::InsideClip(const Entry& entry, Vector2 screenPoint)
{
    return !entry.clip || entry.clip->Contains(screenPoint);
}

namespace
{
Rect BoundsOf(const std::array<Vector3, 4>& corners)
{
    // Starts from a real corner rather than zero, so a box away from the origin is not stretched
    // to include it. The z of the corners is ignored.
    float xMin = corners[0].x;
    float xMax = corners[0].x;
    float yMin = corners[0].y;
    float yMax = corners[0].y;
    for (const Vector3& c : corners)
    {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}
}

Rect DrawOrder::WorldBounds(const RectTransform& rectTransform)
{
    std::array<Vector3, 4> corners;
    rectTransform.GetWorldCorners(corners);
    return BoundsOf(corners);
}

Rect DrawOrder::CanvasPlaneBounds(const RectTransform& rectTransform)
{
    std::array<Vector3, 4> corners;
    rectTransform.GetCanvasPlaneCorners(corners);
    return BoundsOf(corners);
}

}
