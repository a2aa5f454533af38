#pragma once

#include "engine/di/Injection.h"

namespace engine
{

/// A component that takes its dependencies through one injected method. The container finds
/// it behind a Component* through this interface.
class IInjectable
{
public:
    virtual ~IInjectable() = default;
    /// Called by the container that injects this object (at build for registered scene
    /// components, during Instantiate and InjectGameObject otherwise), before Awake when
    /// created through the container.
    virtual void InjectFrom(IObjectResolver& resolver) = 0;
};

/// Mix-in for injectable components:
///
///     class Magnet : public Behaviour, public Injectable<Magnet>
///     {
///     public:
///         void Construct(IPlayerProvider& player, ICollectablesService& collectables);
///     };
///
/// calls Magnet::Construct, or the member named by
/// `static constexpr auto InjectMethod() { return &Magnet::Setup; }`. A class derived from an injectable
/// component that needs a method of its own overrides InjectFrom with `engine::InjectInto(*this, resolver);`
/// instead of mixing in Injectable again (two mix-ins would make the interface ambiguous).
template <typename T> class Injectable : public IInjectable
{
public:
    void InjectFrom(IObjectResolver& resolver) override { InjectInto(static_cast<T&>(*this), resolver); }
};

}
