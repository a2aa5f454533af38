#include "gameplay/levels/LevelLifetimeScope.h"

namespace snowsling
{

void LevelLifetimeScope::Configure(engine::ContainerBuilder&) {}

}
