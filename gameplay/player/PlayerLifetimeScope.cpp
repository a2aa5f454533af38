/*
 * Configure leaves the builder untouched, so this scope registers nothing itself.
 */
#include "gameplay/player/PlayerLifetimeScope.h"

namespace snowsling
{

void PlayerLifetimeScope::Configure(engine::ContainerBuilder&) {}

}
