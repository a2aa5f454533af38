/*
 * Adds no registrations to the container builder it is given.
 */
#include "gameplay/LevelLifetimeScope.h"

namespace snowsling
{

void LevelLifetimeScope::Configure(engine::ContainerBuilder&) {}

}
