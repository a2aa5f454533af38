/*
 * Binds the attempt tracker into the container being built through its interfaces, so its
 * consumers need not name the class.
 */
#include "gameplay/levels/LevelsRegistrationExtensions.h"

#include "engine/di/ContainerBuilder.h"
#include "foundation/services/AttemptTracker.h"
#include "foundation/services/ILevelsProgressionTracker.h"

namespace snowsling
{

void LevelsRegistrationExtensions::RegisterLevelFeatures(engine::ContainerBuilder& builder)
{
    builder.Register<AttemptTracker>().AsImplementedInterfaces();
}

}
