#pragma once

#include "foundation/startup/PreloadModule.h"

namespace snowsling
{

/// Ready once the first level has finished loading (the first LevelLoadingEndEvent after it
/// woke); it then stops listening. A postload module by default.
class LevelPreloadModule : public PreloadModule
{
public:
    LevelPreloadModule() { SetLoadType(LoadType::Postload); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelLoadingEnd();
    void StopListening();

    bool _listening = false;
};

}
