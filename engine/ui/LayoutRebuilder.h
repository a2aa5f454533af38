#pragma once

namespace engine
{

class RectTransform;

namespace detail
{
struct LayoutTree;
}

/// The layout pass over one UI subtree: for active nodes only, children's layout input is
/// calculated before their parents' (ILayoutElement::CalculateLayoutInput...), then
/// controllers run parents first (ILayoutSelfController before the node's other
/// controllers); horizontal first, then vertical. Afterwards every node whose rect size
/// changed since the last pass raises RectTransform::sizeChanged.
///
/// The frame runs it for every root canvas (see Canvas); call it yourself to read laid-out
/// sizes in the middle of a frame.
struct LayoutRebuilder
{
    LayoutRebuilder() = delete;

    static void ForceRebuildLayoutImmediate(RectTransform& root);

private:
    static void NotifySizeChanges(const detail::LayoutTree& tree);
};

}
