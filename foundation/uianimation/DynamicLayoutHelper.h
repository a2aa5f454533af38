#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine
{
class RectTransform;
}

namespace snowsling
{

/// Forces a layout group to recompute after its content changed, instead of waiting for the
/// frame's layout pass. When enabled it rebuilds at once, then again in the next two frames
/// (three rebuilds), so content that settles over a frame or two (texts set by their owners'
/// Start, elements switched on a frame later) is laid out before it is seen.
class DynamicLayoutHelper : public engine::Behaviour
{
public:
    /// Takes the rect transform of its own object when no content was set.
    void Awake() override;
    void OnEnable() override;

    /// Recomputes the layout of `content` and everything under it now.
    void RebuiltLayout();

    /// Rebuilds done so far, for diagnostics and tests.
    int rebuildCount() const { return _rebuildCount; }

    // Editor data.
    engine::Ref<engine::RectTransform> content;

private:
    int _rebuildCount = 0;
};

}
