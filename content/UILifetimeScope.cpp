#include "content/UILifetimeScope.h"

namespace snowsling
{

void UILifetimeScope::Configure(engine::ContainerBuilder&) {}

}
