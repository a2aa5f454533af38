#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine
{

class GameObject;
class RectTransform;

enum class RenderMode
{
    /// Drawn over everything in screen pixels; the only mode this layer supports.
    ScreenSpaceOverlay,
};

/// The root of a UI tree, or a nested canvas inside one. A root canvas covers the screen
/// (see RectTransform); a nested canvas is an ordinary node that can take its subtree into a
/// drawing layer of its own with overrideSorting and sortingOrder.
///
/// Layout: the layout pass (LayoutRebuilder) runs for every enabled root canvas once per
/// frame in LoopStage::LateUpdate at order kLayoutOrder (after behaviours' LateUpdate and the
/// container's late ticks, before the camera rig and rendering), and on ForceUpdateCanvases.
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

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }

    /// True when no Canvas is on an ancestor.
    bool isRootCanvas() const;
    /// The top-most canvas of this tree (this one for a root).
    Canvas& rootCanvas();

    /// Canvas units to screen pixels. A root canvas with a CanvasScaler reads the scaler's
    /// value for the current screen; otherwise the value set here (default 1). Nested canvases
    /// report their root's.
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
    /// Enabled root canvases on active objects in drawing order (sortingOrder ascending, then
    /// the order they were enabled in): the last one draws on top.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    float _scaleFactor = 1.0f;
    bool _overrideSorting = false;
    int _sortingOrder = 0;
    unsigned long long _enableSerial = 0;
};

}
