#pragma once

#include <unordered_map>
#include <vector>

#include "economy/currencies/ICollectTargetRegistry.h"
#include "engine/core/Ref.h"
#include "engine/di/InterfaceList.h"

namespace snowsling
{

/// ICollectTargetRegistry over a map from collectable to its targets in registration order
/// (a rectangle is held once, by a weak handle). A plain service of the game scene's root scope.
class CollectTargetRegistry final : public ICollectTargetRegistry
{
public:
    using Interfaces = engine::InterfaceList<ICollectTargetRegistry>;

    void RegisterTarget(const ICollectable& collectable, engine::RectTransform& rect) override;
    void UnregisterTarget(const ICollectable& collectable, engine::RectTransform& rect) override;
    bool TryGetTarget(const ICollectable& collectable, engine::RectTransform*& rect) const override;

private:
    std::unordered_map<const ICollectable*, std::vector<engine::Ref<engine::RectTransform>>> _targets;
};

}
