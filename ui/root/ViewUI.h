#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/root/IVisibilityNode.h"

namespace snowsling
{

/// Refreshes the visibility nodes below it each time it is enabled, in the order they were
/// collected when it woke: children in order, depth first, down to `_searchDepth` + 1 levels
/// below it. A child carrying a ViewUI of its own is left out with all below it (that screen
/// refreshes its own nodes).
class ViewUI : public engine::Behaviour
{
public:
    void SetSearchDepth(int depth) { _searchDepth = depth; }
    std::size_t NodeCount() const { return _nodes.size(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Collect(const engine::GameObject& parent, int levelsLeft);

    int _searchDepth = 2;
    std::vector<engine::Ref<IVisibilityNode>> _nodes;
};

}
