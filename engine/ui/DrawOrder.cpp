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
struct Layer
{
    int sortingOrder = 0;
    std::vector<DrawOrder::Entry> entries;
};

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b)
{
    if (!a)
        return b;
    const float xMin = std::max(a->xMin(), b.xMin());
    const float yMin = std::max(a->yMin(), b.yMin());
    const float xMax = std::min(a->xMax(), b.xMax());
    const float yMax = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

class Collector
{
public:
    explicit Collector(std::vector<Layer>& layers) : _layers(layers) {}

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
                    _pending.push_back(entry);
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
        for (DrawOrder::Entry& entry : _pending)
        {
            entry.clip = clip;
            entry.visible = !maskHidesGraphic;
            _layers[layerIndex].entries.push_back(entry);
        }
        _pending.clear();

        for (const auto& child : node.childObjects())
        {
            if (!child->activeInHierarchy())
                continue;
            std::size_t childLayer = layerIndex;
            if (const Canvas* nested = detail::FindExact<Canvas>(*child))
            {
                if (!nested->enabled())
                    continue;
                if (nested->overrideSorting())
                {
                    _layers.push_back({nested->sortingOrder(), {}});
                    childLayer = _layers.size() - 1;
                }
            }
            Visit(*child, childLayer, childClip);
        }
    }

private:
    std::vector<Layer>& _layers;
    std::vector<DrawOrder::Entry> _pending;
};

void CollectLayers(Canvas& canvas, std::vector<Layer>& layers)
{
    Canvas& root = canvas.rootCanvas();
    if (!root.isActiveAndEnabled())
        return;
    const std::size_t rootLayer = layers.size();
    layers.push_back({root.sortingOrder(), {}});
    Collector collector(layers);
    collector.Visit(root.gameObject(), rootLayer, std::nullopt);
}

void Flatten(std::vector<Layer>& layers, std::vector<DrawOrder::Entry>& out)
{
    // Stable: among equal orders, layers stay in the order they were collected.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
    for (Layer& layer : layers)
        out.insert(out.end(), layer.entries.begin(), layer.entries.end());
}
}

void DrawOrder::Collect(Canvas& canvas, std::vector<Entry>& out)
{
    std::vector<Layer> layers;
    CollectLayers(canvas, layers);
    Flatten(layers, out);
}

void DrawOrder::CollectAll(std::vector<Entry>& out)
{
    std::vector<Layer> layers;
    for (Canvas* root : Canvas::RootCanvasesInDrawOrder())
        CollectLayers(*root, layers);
    Flatten(layers, out);
}

bool DrawOrder::InsideClip(const Entry& entry, Vector2 screenPoint)
{
    return !entry.clip || entry.clip->Contains(screenPoint);
}

namespace
{
Rect BoundsOf(const std::array<Vector3, 4>& corners)
{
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
