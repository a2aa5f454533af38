#pragma once

namespace engine
{
class RectTransform;
}

namespace snowsling
{

class ICollectable;

/// The interface rectangles that collected items of a collectable fly to.
class ICollectTargetRegistry
{
public:
    virtual ~ICollectTargetRegistry() = default;
    /// Adds `rect` to the collectable's targets (a rectangle already there stays where it is).
    virtual void RegisterTarget(const ICollectable& collectable, engine::RectTransform& rect) = 0;
    /// Removes `rect`; an unknown collectable is ignored.
    virtual void UnregisterTarget(const ICollectable& collectable, engine::RectTransform& rect) = 0;
    /// The target registered last: null and false for an unknown
    /// collectable; null and false for one without targets or whose last target was destroyed.
    virtual bool TryGetTarget(const ICollectable& collectable, engine::RectTransform*& rect) const = 0;
};

}
