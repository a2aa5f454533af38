/*
 * Keeps, per collectable address, the rects registered for it in order, and answers a lookup from
 * the newest entry.
 */
#include "economy/currencies/CollectTargetRegistry.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace snowsling
{

void CollectTargetRegistry::RegisterTarget(const ICollectable& collectable, engine::RectTransform& rect)
{
    auto& targets = _targets[&collectable];
    const bool known = std::any_of(targets.begin(), targets.end(),
                                   [&rect](const auto& entry) { return entry.TryGet() == &rect; });
    // A known rect keeps its place: registering A, B, A leaves A, B, so the lookup still gives B.
    if (!known)
        targets.emplace_back(&rect);
}

void CollectTargetRegistry::UnregisterTarget(const ICollectable& collectable, engine::RectTransform& rect)
{
    auto it = _targets.find(&collectable);
    if (it == _targets.end())
        return;
    // The emptied list stays in the map, so TryGetTarget checks for that as well as for a missing
    // key.
    std::erase_if(it->second, [&rect](const auto& entry) { return entry.TryGet() == &rect; });
}

bool CollectTargetRegistry::TryGetTarget(const ICollectable& collectable, engine::RectTransform*& rect) const
{
    rect = nullptr;
    auto it = _targets.find(&collectable);
    if (it == _targets.end() || it->second.empty())
        return false;
    rect = it->second.back().TryGet();
    return rect != nullptr;
}

}
