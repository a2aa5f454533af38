#pragma once

#include "app/ProductIdentity.h"
#include "content/SlideVehicle.h"
#include "engine/async/Task.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "level/files/LevelFileBuilders.h"
#include "level/files/LevelFileSource.h"
#include "level/files/LevelLayers.h"

namespace snowsling::bench
{

/// The level "Slope" (Levels/level_1) built from its file into a scene "Bench", with the slide
/// vehicle instantiated on it and one frame of `step` seconds run; the vehicle is not launched.
/// Resets every engine static first, then sets `clock` (the caller's, which it advances) and
/// applies the game's names, as the executable does.
inline engine::GameObject& BuildSlopeWithVehicle(engine::IClock& clock, float step)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::Clock::Set(&clock);
    app::ApplyGameIdentity();
    RegisterLevelLayers();
    RegisterLevelFileBuilders();
    engine::SceneManager::CreateScene("Bench");

    LevelFileSource source;
    engine::Task<engine::Template> level = source.LoadAsync("Levels/level_1", {});
    for (int frame = 0; frame < 10 && !level.IsCompleted(); ++frame)
        engine::Loop::Frame(step);
    engine::Instantiate(level.Result());

    SlideVehicle::Register();
    engine::GameObject& vehicle = engine::Instantiate(engine::Templates::Get(SlideVehicle::kTemplateName));
    engine::Loop::Frame(step);
    return vehicle;
}

}
