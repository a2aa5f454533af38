/*
 * Gathers the visibility nodes under a screen once, when it wakes, and refreshes that same list on
 * each enable; nodes added later are not picked up.
 */
#include "ui/root/ViewUI.h"

#include "engine/core/GameObject.h"

namespace snowsling
{

void ViewUI::Awake()
{
    // The default depth of 2 passes 3 here: children, grandchildren and great-grandchildren are
    // searched, and the call with 0 returns.
    Collect(gameObject(), _searchDepth + 1);
}

void ViewUI::Collect(const engine::GameObject& parent, int levelsLeft)
{
    if (levelsLeft <= 0)
        return;
    for (const auto& child : parent.childObjects())
    {
        if (child->GetComponent<ViewUI>() != nullptr)
            continue;
        if (IVisibilityNode* node = child->GetComponent<IVisibilityNode>())
        {
            if (auto* owner = dynamic_cast<engine::Object*>(node))
                _nodes.emplace_back(*owner, node);
        }
        Collect(*child, levelsLeft - 1);
    }
}

void ViewUI::OnEnable()
{
    // A node's Refresh may disable this screen or destroy nodes: each is looked up again.
    for (std::size_t i = 0; i < _nodes.size(); ++i)
    {
        if (IVisibilityNode* node = _nodes[i].TryGet())
            node->Refresh();
    }
}

}
