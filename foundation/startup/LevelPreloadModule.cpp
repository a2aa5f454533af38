/*
 * Waits on the event bus for one level load, then marks the module ready and leaves the bus;
 * OnDestroy covers the case where no load came.
 */
#include "foundation/startup/LevelPreloadModule.h"

#include "events/EventBus.h"
#include "events/LevelLoadingEndEvent.h"

namespace snowsling
{

void LevelPreloadModule::Awake()
{
    EventBus<LevelLoadingEndEvent>::Register(Bind<&LevelPreloadModule::OnLevelLoadingEnd>(this), 0);
    _listening = true;
}

void LevelPreloadModule::OnDestroy()
{
    StopListening();
}

void LevelPreloadModule::OnLevelLoadingEnd()
{
    SetIsReady(true);
    StopListening();
}

void LevelPreloadModule::StopListening()
{
    // Both the handler and OnDestroy end up here, so the flag keeps a second call from
    // deregistering again.
    if (!_listening)
        return;
    _listening = false;
    EventBus<LevelLoadingEndEvent>::Deregister(Bind<&LevelPreloadModule::OnLevelLoadingEnd>(this));
}

}
