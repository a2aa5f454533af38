#include "app/SimCommand.h"

#include <ostream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace snowsling::app
{

namespace
{

constexpr long long kDefaultFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;

int CountObjects()
{
    struct Counter
    {
        static int Below(const engine::GameObject& object)
        {
            int n = 1;
            for (const auto& child : object.childObjects())
                n += Below(*child);
            return n;
        }
    };
    int total = 0;
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
    {
        for (engine::GameObject* root : scene->GetRootGameObjects())
            total += Counter::Below(*root);
    }
    return total;
}

}

int RunSim(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    engine::Application::SetPersistentDataPath(engine::Application::ResolvePersistentDataPath(line.dataDir));
    if (!engine::Application::EnsurePersistentDataPath())
    {
        err << "sim: cannot create the data folder " << engine::Application::persistentDataPath().string() << "\n";
        return 1;
    }

    // Wall-clock time in the simulation moves with the frames, so timers behave as in play.
    const engine::SystemClock device;
    engine::FakeClock simulated(device.UtcNow(), device.UtcOffset());
    engine::Clock::Set(&simulated);
    engine::Time::MarkStartup();
    engine::Random::InitState(static_cast<int>(line.seed.value_or(1)));

    engine::SceneManager::CreateScene("Game");

    const long long frames = line.frames.value_or(kDefaultFrames);
    for (long long i = 0; i < frames && !engine::Application::isQuitRequested(); ++i)
    {
        simulated.AdvanceSeconds(kFrameSeconds);
        engine::Loop::Frame(kFrameSeconds);
    }

    const int objects = CountObjects();
    out << engine::Format("sim: {0} frames, {1:F2} s of game time, {2} fixed steps, {3} objects, data folder {4}",
                          engine::Time::frameCount(), engine::Time::timeAsDouble(), engine::Loop::fixedStepCount(),
                          objects, engine::Application::persistentDataPath().string())
        << "\n";

    engine::Application::Shutdown();
    // Frees what the engine's services still hold (pending routines, tweens, the physics
    // world, the preferences database), so a sanitizer build of a run reports no leaks.
    engine::ResetAllStatics();
    engine::Clock::Set(nullptr);
    return 0;
}

}
