/*
 * Binds the collect-target registry to its declared interfaces, so that users can depend on
 * ICollectTargetRegistry alone.
 */
#include "economy/currencies/EconomyRegistrationExtensions.h"

#include "economy/currencies/CollectTargetRegistry.h"
#include "engine/di/ContainerBuilder.h"

namespace snowsling
{

void EconomyRegistrationExtensions::RegisterEconomyFeature(engine::ContainerBuilder& builder)
{
    builder.Register<CollectTargetRegistry>().AsImplementedInterfaces();
}

}
