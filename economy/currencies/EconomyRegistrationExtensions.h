#pragma once

namespace engine
{
class ContainerBuilder;
}

namespace snowsling
{

/// The economy's registrations in the game scene's root scope.
struct EconomyRegistrationExtensions
{
    /// CollectTargetRegistry, one instance answering for its interfaces.
    static void RegisterEconomyFeature(engine::ContainerBuilder& builder);
};

}
