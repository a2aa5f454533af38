#pragma once

#include "engine/di/IObjectResolver.h"
#include "engine/di/InjectMethods.h"
#include "engine/di/Injection.h"
#include "gameplay/levels/ILevelSource.h"
#include "gameplay/levels/LevelsManager.h"

namespace snowsling
{

/// The levels manager of the shipped game: loads the numbered level resource
/// "Levels/level_{n}" (n = position in the order + 1) from the level source and instantiates it
/// through the container under its own transform, so the level's components are injected. A
/// level that is left is deactivated and then destroyed.
class ResourceLevelsManager : public LevelsManager
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&ResourceLevelsManager::Setup); }
    void Setup(engine::IObjectResolver& resolver, ILevelSource& levelSource);
    void InjectFrom(engine::IObjectResolver& resolver) override { engine::InjectInto(*this, resolver); }

protected:
    engine::Task<LevelController*> LoadLevelAsync(int index, int actualIndex) override;
    engine::Task<> UnloadLevelAsync(LevelController& level) override;

private:
    engine::IObjectResolver* _resolver = nullptr;
    ILevelSource* _levelSource = nullptr;
};

}
