#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine
{
namespace
{
/// Which of the types the traversal looks for a component is. A failed dynamic_cast walks
/// the whole class graph (controls implement many interfaces), and the traversal asks for
/// every component of every node, so the answer is kept per dynamic type.
enum TypeFlags : std::uint8_t
{
    kGraphic = 1 << 0,
    kRectMask = 1 << 1,
    kMask = 1 << 2,
    kCanvas = 1 << 3,
    kImage = 1 << 4,
    kText = 1 << 5,
};

struct TypeEntry
{
    const std::type_info* type;
    std::uint8_t flags;
};

struct TypeCache
{
    std::vector<TypeEntry> entries;
    bool registered = false;
};

TypeCache g_types;

void ResetTypes()
{
    g_types.entries.clear();
}

std::uint8_t FlagsOf(const Component& component)
{
    if (!g_types.registered)
    {
        g_types.registered = true;
        RegisterStaticReset(&ResetTypes);
    }
    const std::type_info* type = &typeid(component);
    for (const TypeEntry& entry : g_types.entries)
    {
        if (entry.type == type)
            return entry.flags;
    }
    std::uint8_t flags = 0;
    if (dynamic_cast<const Graphic*>(&component) != nullptr)
        flags |= kGraphic;
    if (dynamic_cast<const RectMask2D*>(&component) != nullptr)
        flags |= kRectMask;
    if (dynamic_cast<const Mask*>(&component) != nullptr)
        flags |= kMask;
    if (dynamic_cast<const Canvas*>(&component) != nullptr)
        flags |= kCanvas;
    if (dynamic_cast<const Image*>(&component) != nullptr)
        flags |= kImage;
    if (dynamic_cast<const Text*>(&component) != nullptr)
        flags |= kText;
    g_types.entries.push_back({type, flags});
    return flags;
}

/// The node's enabled-or-not Canvas, or null.
const Canvas* CanvasOn(const GameObject& node)
{
    for (const auto& component : node.components())
    {
        if (FlagsOf(*component) & kCanvas)
            return static_cast<const Canvas*>(component.get());
    }
    return nullptr;
}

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
            const std::uint8_t flags = FlagsOf(*component);
            if (flags & kGraphic)
            {
                auto* graphic = static_cast<Graphic*>(component.get());
                if (graphic->isActiveAndEnabled())
                {
                    DrawOrder::Entry entry;
                    entry.graphic = graphic;
                    if (flags & kImage)
                        entry.image = static_cast<Image*>(component.get());
                    if (flags & kText)
                        entry.text = static_cast<Text*>(component.get());
                    _pending.push_back(entry);
                }
            }
            else if (flags & kRectMask)
            {
                auto* rectMask = static_cast<RectMask2D*>(component.get());
                if (rectMask->isActiveAndEnabled())
                    childClip = Intersect(childClip, rectMask->canvasRect());
            }
            else if (flags & kMask)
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
            if (const Canvas* nested = CanvasOn(*child))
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
}

void DrawOrder::Collect(Canvas& canvas, std::vector<Entry>& out)
{
    Canvas& root = canvas.rootCanvas();
    if (!root.isActiveAndEnabled())
        return;
    std::vector<Layer> layers;
    layers.push_back({root.sortingOrder(), {}});
    Collector collector(layers);
    collector.Visit(root.gameObject(), 0, std::nullopt);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
    for (Layer& layer : layers)
        out.insert(out.end(), layer.entries.begin(), layer.entries.end());
}

bool DrawOrder::InsideClip(const Entry& entry, Vector2 screenPoint)
{
    return !entry.clip || entry.clip->Contains(screenPoint);
}

Rect DrawOrder::WorldBounds(const RectTransform& rectTransform)
{
    std::array<Vector3, 4> corners;
    rectTransform.GetWorldCorners(corners);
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
