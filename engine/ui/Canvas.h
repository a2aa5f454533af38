#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine
{

class GameObject;
class RectTransform;

enum class RenderMode
{
    /// Drawn over everything in screen pixels; the root's rect covers the screen.
    ScreenSpaceOverlay,
    /// A flat panel in the 3D world: the root's rect (its sizeDelta around its pivot) lives in
    /// its Transform's space, placed by the Transform's position, rotation and scale. Drawn
    /// through DrawList::BuildWorldSpace by the 3D renderer; takes no pointer input.
    WorldSpace,
};

/// The root of a UI tree, or a nested canvas inside one. A screen-space root canvas covers the
/// screen, a world-space one is a panel placed by its Transform (see RectTransform); a nested
/// canvas is an ordinary node that can take its subtree into a drawing layer of its own with
/// overrideSorting and sortingOrder.
///
/// Layout: the layout pass (LayoutRebuilder) runs for every enabled root canvas, of either mode,
/// once per frame in LoopStage::LateUpdate at order kLayoutOrder (after behaviours' LateUpdate and
/// the container's late ticks, before the camera rig and rendering), and on ForceUpdateCanvases.
class Canvas final : public Behaviour
{
public:
    /// Order of the layout pass within LoopStage::LateUpdate.
    static constexpr int kLayoutOrder = 1000;

    Canvas();
    ~Canvas() override;

    /// The Canvas on this object, or null. Cheaper than GetComponent (geometry asks at every
    /// level of the tree); also finds canvases that have not woken yet.
    static Canvas* Find(const GameObject& gameObject);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The root canvas's mode: a nested canvas reports its root's, whatever it was set to.
    RenderMode renderMode() const;
    /// Takes effect on a root canvas (a nested one keeps the value for when it becomes a root).
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    /// This canvas's own setting, whether or not it is a root.
    RenderMode renderModeSet() const { return _renderMode; }

    /// True when no Canvas is on an ancestor.
    bool isRootCanvas() const;
    /// The top-most canvas of this tree (this one for a root).
    Canvas& rootCanvas();

    /// Canvas units to screen pixels. A root canvas with a CanvasScaler reads the scaler's
    /// value for the current screen; otherwise the value set here (default 1). Nested canvases
    /// report their root's. World-space canvases report it but do not use it: their
    /// Transform's scale maps their units to world units.
    float scaleFactor() const;
    /// Values of 0 or less are refused with a warning.
    void SetScaleFactor(float value);

    /// Nested canvases only: drawn in a layer of their own ordered by sortingOrder.
    /// Root canvases are always ordered by sortingOrder.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int value) { _sortingOrder = value; }

    RectTransform& rectTransform() const;

    /// Runs the layout pass of every enabled root canvas now.
    static void ForceUpdateCanvases();
    /// Enabled screen-space root canvases on active objects in drawing order (sortingOrder
    /// ascending, then the order they were enabled in): the last one draws on top. These are
    /// what the screen overlay shows and what hit testing walks.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    /// Enabled world-space root canvases on active objects, in the same order (the 3D
    /// renderer sorts them by depth as it sees fit).
    static std::vector<Canvas*> WorldSpaceRootCanvases();
    /// The same two lists into storage the caller keeps (replacing its contents), for a caller
    /// that asks every frame and should not allocate once warm.
    static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);
    static void WorldSpaceRootCanvases(std::vector<Canvas*>& out);

private:
    static void RootsInDrawOrder(RenderMode mode, std::vector<Canvas*>& out);

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    float _scaleFactor = 1.0f;
    bool _overrideSorting = false;
    int _sortingOrder = 0;
    unsigned long long _enableSerial = 0;
};

}
