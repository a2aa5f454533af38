#pragma once

namespace engine
{
class ContainerBuilder;
}

namespace snowsling
{

/// The level features of the game scene's root scope.
struct LevelsRegistrationExtensions
{
    /// Registers the attempt tracker as a single instance under the interfaces it implements
    /// (its entry points included).
    static void RegisterLevelFeatures(engine::ContainerBuilder& builder);
};

}
