#include "foundation/startup/QNDatabasePreloadModule.h"

#include "engine/async/Async.h"
#include "engine/async/DestroyCancellation.h"
#include "engine/core/SceneManager.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling
{

void QNDatabasePreloadModule::Awake()
{
    // An unregistered scene is logged by the scene manager; the wait still runs, so a database
    // made elsewhere still lets start-up go on.
    static_cast<void>(engine::SceneManager::LoadSceneAsync(SCENE_NAME, engine::LoadSceneMode::Additive));
    WaitForDatabase(engine::GetCancellationTokenOnDestroy(*this)).Forget();
}

engine::Task<> QNDatabasePreloadModule::WaitForDatabase(engine::CancellationToken token)
{
    co_await engine::Async::WaitUntil([] { return DatabaseController::IsInitialized(); }, token);
    SetIsReady(true);
}

}
