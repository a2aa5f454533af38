/*
 * Leaves the container builder it receives without any new registrations.
 */
#include "gameplay/PlayerLifetimeScope.h"

namespace snowsling
{

void PlayerLifetimeScope::Configure(engine::ContainerBuilder&) {}

}
