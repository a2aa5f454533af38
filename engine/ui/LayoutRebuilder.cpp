#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{
namespace detail
{
struct LayoutItem
{
    ILayoutElement* element = nullptr;
    ILayoutController* controller = nullptr;
    bool selfController = false;
};

struct LayoutNode
{
    RectTransform* rect = nullptr;
    int parent = -1; // index of the node of the parent object, or -1 when it is no node
    std::size_t firstItem = 0;
    std::size_t endItem = 0;
};

struct LayoutTree
{
    std::vector<LayoutNode> nodes; // pre-order: a parent before its children
    std::vector<LayoutItem> items;
};
}

namespace
{
using Item = detail::LayoutItem;
using Node = detail::LayoutNode;
using Tree = detail::LayoutTree;

void Collect(GameObject& object, Tree& tree, int parentNode)
{
    if (!object.activeInHierarchy() || !object.IsAlive())
        return;
    Node node;
    node.rect = detail::FindExact<RectTransform>(object);
    node.parent = parentNode;
    node.firstItem = tree.items.size();
    for (const auto& component : object.components())
    {
        if (!component->IsAlive())
            continue;
        const detail::LayoutInterfaces interfaces = detail::LayoutInterfacesOf(*component);
        if (interfaces.element == nullptr && interfaces.controller == nullptr)
            continue;
        if (interfaces.behaviour != nullptr && !interfaces.behaviour->enabled())
            continue;
        tree.items.push_back(Item{interfaces.element, interfaces.controller, interfaces.selfController});
    }
    node.endItem = tree.items.size();
    int self = -1;
    if (node.rect != nullptr)
    {
        self = static_cast<int>(tree.nodes.size());
        tree.nodes.push_back(node);
    }
    const Transform& transform = object.transform();
    const int count = transform.childCount();
    for (int i = 0; i < count; ++i)
        Collect(transform.GetChild(i)->gameObject(), tree, self);
}

template <typename Call>
void CalculateInputs(Tree& tree, Call call)
{
    // Reverse pre-order visits every child before its parent.
    for (auto node = tree.nodes.rbegin(); node != tree.nodes.rend(); ++node)
    {
        for (std::size_t i = node->firstItem; i < node->endItem; ++i)
        {
            if (tree.items[i].element != nullptr)
                call(*tree.items[i].element);
        }
    }
}

template <typename Call>
void SetLayouts(Tree& tree, Call call)
{
    for (const Node& node : tree.nodes)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool wantSelf = pass == 0;
            for (std::size_t i = node.firstItem; i < node.endItem; ++i)
            {
                const Item& item = tree.items[i];
                if (item.controller != nullptr && item.selfController == wantSelf)
                    call(*item.controller);
            }
        }
    }
}
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    Tree tree;
    Collect(root.gameObject(), tree, -1);
    CalculateInputs(tree, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    SetLayouts(tree, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    CalculateInputs(tree, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    SetLayouts(tree, [](ILayoutController& c) { c.SetLayoutVertical(); });
    NotifySizeChanges(tree);
}

void LayoutRebuilder::NotifySizeChanges(const detail::LayoutTree& tree)
{
    // Rects top-down from the parents' (pre-order puts each parent first), so the pass costs
    // one step per node instead of a walk to the root per node.
    std::vector<Rect> rects(tree.nodes.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
    {
        const Node& node = tree.nodes[i];
        // The parent object's node is the parent rect unless this node is a root canvas.
        const bool parentIsUi = node.parent >= 0 && node.rect->RootCanvasHere() == nullptr;
        rects[i] = parentIsUi ? node.rect->RectFromParent(rects[static_cast<std::size_t>(node.parent)])
                              : node.rect->rect();
        if (node.rect->CheckSizeChanged(rects[i].size()))
            changed.push_back(i);
    }
    // Notices after the walk: a handler may change the tree. Game code listens here, and the
    // pass runs inside the frame loop, so a handler that throws is logged and the rest go on.
    for (std::size_t i : changed)
    {
        RectTransform* rect = tree.nodes[i].rect;
        const Vector2 size = rects[i].size();
        Guarded([&] { rect->sizeChanged().Invoke(size); });
    }
}

}
