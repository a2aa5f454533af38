#pragma once

#include <string_view>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "foundation/startup/PreloadModule.h"

namespace snowsling
{

/// Brings up the configuration database: when it wakes it loads the database scene additively
/// and is ready once DatabaseController::IsInitialized, tested once per frame with no limit (the
/// database waits for the kit's remote configuration). A preload module by default.
class QNDatabasePreloadModule : public PreloadModule
{
public:
    static constexpr std::string_view SCENE_NAME = "QNDatabase";

protected:
    void Awake() override;

private:
    engine::Task<> WaitForDatabase(engine::CancellationToken token);
};

}
