#pragma once

#include "engine/di/Injection.h"

namespace engine
{

/// A component that takes its dependencies through injected methods. The container finds it
/// behind a Component* through this interface.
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
/// `static constexpr auto InjectMethod() { return &Magnet::Setup; }`, or the members listed,
/// in order, by `static constexpr auto InjectMethods() { return engine::Methods(&Magnet::A, &Magnet::B); }`,
/// after those of Magnet's bases (see InjectMethods.h).
///
/// A class derived from an injectable component that declares injection methods of its own
/// overrides InjectFrom with `engine::InjectInto(*this, resolver);` (which calls the base's
/// methods first) instead of mixing in Injectable again: two mix-ins would make the interface
/// ambiguous. Registering such a class without the override does not compile.
template <typename T>
class Injectable : public IInjectable
{
public:
    /// The class this mix-in injects as; where a base's injection methods start.
    using InjectableClass = T;

    void InjectFrom(IObjectResolver& resolver) override { InjectInto(static_cast<T&>(*this), resolver); }
};

}
