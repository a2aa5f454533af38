/*
 * Forwards the two hooks of WithGameReset to the event bus registry and app.
 */
#include "tests/support/game/GameTest.h"

#include "app/ProductIdentity.h"
#include "events/EventBusRegistry.h"

namespace snowsling::tests
{

void ResetGameState()
{
    EventBusRegistry::ResetAll();
}

}

namespace snowsling::tests
{

void ApplyGameNames()
{
    app::ApplyGameIdentity();
}

}
