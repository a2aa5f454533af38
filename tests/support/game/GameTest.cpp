#include "tests/support/game/GameTest.h"

#include "events/EventBusRegistry.h"

namespace snowsling::tests
{

void ResetGameState()
{
    EventBusRegistry::ResetAll();
}

}
