#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{
namespace
{
/// Runs the layout pass of every root canvas once per frame.
struct LayoutSystem final : ILoopSystem
{
    void RunStage(LoopStage stage) override
    {
        if (stage == LoopStage::LateUpdate)
            Canvas::ForceUpdateCanvases();
    }
};

struct CanvasRegistry
{
    // Every Canvas that exists, kept by its constructor and destructor, so that finding the
    // canvas of an object is a scan of a few pointers.
    std::vector<Canvas*> all;
    // Canvases are added in OnEnable and removed in OnDisable, and again by the destructor:
    // objects made by destroy callbacks while a scene is torn down are freed without OnDisable.
    std::vector<Canvas*> enabled;
    unsigned long long nextSerial = 1;
    bool systemAdded = false;
};

LayoutSystem g_layoutSystem;
ProcessState<CanvasRegistry> g_canvases{[](CanvasRegistry& registry) {
    // `all` follows the canvases' own lifetimes and stays as it is.
    Loop::RemoveSystem(&g_layoutSystem);
    registry.enabled.clear();
    registry.nextSerial = 1;
    registry.systemAdded = false;
}};

/// The registry with the layout pass in the loop.
CanvasRegistry& Registry()
{
    CanvasRegistry& registry = *g_canvases;
    if (!registry.systemAdded)
    {
        registry.systemAdded = true;
        Loop::AddSystem(LoopStage::LateUpdate, &g_layoutSystem, Canvas::kLayoutOrder);
    }
    return registry;
}

const Canvas* FindRoot(const Canvas& canvas)
{
    const Canvas* root = &canvas;
    if (g_canvases->all.size() == 1)
        return root;
    for (const GameObject* o = canvas.gameObject().parentObject(); o != nullptr; o = o->parentObject())
    {
        if (const Canvas* above = Canvas::Find(*o))
            root = above;
    }
    return root;
}
}

Canvas::Canvas()
{
    g_canvases->all.push_back(this);
}

Canvas::~Canvas()
{
    std::erase(g_canvases->all, this);
    std::erase(g_canvases->enabled, this);
}

Canvas* Canvas::Find(const GameObject& gameObject)
{
    for (Canvas* canvas : g_canvases->all)
    {
        if (&canvas->gameObject() == &gameObject)
            return canvas;
    }
    return nullptr;
}

void Canvas::Awake()
{
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable()
{
    CanvasRegistry& registry = Registry();
    _enableSerial = registry.nextSerial++;
    registry.enabled.push_back(this);
}

void Canvas::OnDisable()
{
    std::erase(g_canvases->enabled, this);
}

RenderMode Canvas::renderMode() const
{
    return FindRoot(*this)->_renderMode;
}

bool Canvas::isRootCanvas() const
{
    return FindRoot(*this) == this;
}

Canvas& Canvas::rootCanvas()
{
    return const_cast<Canvas&>(*FindRoot(*this));
}

float Canvas::scaleFactor() const
{
    const Canvas* root = FindRoot(*this);
    if (root != this)
        return root->scaleFactor();
    if (const auto* scaler = detail::FindExact<CanvasScaler>(gameObject());
        scaler != nullptr && scaler->enabled())
        return scaler->ComputeScaleFactor();
    return _scaleFactor;
}

void Canvas::SetScaleFactor(float value)
{
    if (!(value > 0.0f))
    {
        Debug::LogWarning(Format("Canvas scale factor must be above 0, got {0}", value));
        return;
    }
    _scaleFactor = value;
}

RectTransform& Canvas::rectTransform() const
{
    return RectTransform::Of(gameObject());
}

void Canvas::ForceUpdateCanvases()
{
    for (Canvas* canvas : RootCanvasesInDrawOrder())
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->rectTransform());
    for (Canvas* canvas : WorldSpaceRootCanvases())
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->rectTransform());
}

void Canvas::RootsInDrawOrder(RenderMode mode, std::vector<Canvas*>& out)
{
    out.clear();
    for (Canvas* canvas : Registry().enabled)
    {
        if (canvas->isActiveAndEnabled() && canvas->_renderMode == mode && canvas->isRootCanvas())
            out.push_back(canvas);
    }
    // Enable serials are unique, so the order is total and a plain sort (which, unlike
    // stable_sort, takes no buffer) gives the stable order.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortingOrder != b->_sortingOrder)
            return a->_sortingOrder < b->_sortingOrder;
        return a->_enableSerial < b->_enableSerial;
    });
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder()
{
    std::vector<Canvas*> roots;
    RootsInDrawOrder(RenderMode::ScreenSpaceOverlay, roots);
    return roots;
}

std::vector<Canvas*> Canvas::WorldSpaceRootCanvases()
{
    std::vector<Canvas*> roots;
    RootsInDrawOrder(RenderMode::WorldSpace, roots);
    return roots;
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out)
{
    RootsInDrawOrder(RenderMode::ScreenSpaceOverlay, out);
}

void Canvas::WorldSpaceRootCanvases(std::vector<Canvas*>& out)
{
    RootsInDrawOrder(RenderMode::WorldSpace, out);
}

}
