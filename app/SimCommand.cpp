#include "app/SimCommand.h"

#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "content/DatabaseScene.h"
#include "devtools/GameplayLogger.h"
#include "foundation/DatabaseController.h"
#include "foundation/LocalStorage.h"
#include "foundation/Settings.h"
#include "kit/YRBAnalytics.h"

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
    // As the developer menu would, before anything reads the flag.
    if (line.dev)
        LocalStorage::SetBool(Settings::DEV_MODE_KEY, *line.dev);

    // Wall-clock time in the simulation moves with the frames, so timers behave as in play.
    const engine::SystemClock device;
    engine::FakeClock simulated(device.UtcNow(), device.UtcOffset());
    engine::Clock::Set(&simulated);
    engine::Time::MarkStartup();
    engine::Random::InitState(static_cast<int>(line.seed.value_or(1)));

    // The game's start-up: the load-time hook before the first scene (logging, the database
    // listening for the kit, the kit, the options), then the scenes, then the hook after the
    // first scene. Outside developer mode the hook switches log output off; the lines printed
    // here are not log output.
    GameplayLogger::Install();
    Settings::Init();
    kit::YRBAnalytics::LogEvent("loadingStarted", {});
    engine::SceneManager::CreateScene("Game");
    RegisterDatabaseScene();
    engine::SceneManager::LoadSceneAsync(kDatabaseSceneName, engine::LoadSceneMode::Additive);
    Settings::LateInit();

    long long databaseFrame = -1;
    const long long frames = line.frames.value_or(kDefaultFrames);
    for (long long i = 0; i < frames && !engine::Application::isQuitRequested(); ++i)
    {
        simulated.AdvanceSeconds(kFrameSeconds);
        engine::Loop::Frame(kFrameSeconds);
        if (databaseFrame < 0 && DatabaseController::IsInitialized())
            databaseFrame = engine::Time::frameCount();
    }

    const int objects = CountObjects();
    out << engine::Format("sim: {0} frames, {1:F2} s of game time, {2} fixed steps, {3} objects, data folder {4}",
                          engine::Time::frameCount(), engine::Time::timeAsDouble(), engine::Loop::fixedStepCount(),
                          objects, engine::Application::persistentDataPath().string())
        << "\n";
    if (databaseFrame < 0)
        out << "sim: the configuration database did not initialise\n";
    else
    {
        const DatabaseController* database = DatabaseController::instance();
        const DatabaseConfig* config = database != nullptr ? database->config().get() : nullptr;
        out << engine::Format("sim: configuration database ready at frame {0}: {1} data sets, main data set \"{2}\"",
                              databaseFrame, config != nullptr ? config->allDataSets.size() : 0,
                              config != nullptr ? config->mainDataSetId : std::string())
            << "\n";
    }

    if (const std::string& logFile = GameplayLogger::LogFilePath(); !logFile.empty())
        out << "sim: gameplay log " << logFile << "\n";

    engine::Application::Shutdown();
    // Frees what the engine's services still hold (pending routines, tweens, the physics
    // world, the preferences database), so a sanitizer build of a run reports no leaks.
    engine::ResetAllStatics();
    engine::Clock::Set(nullptr);
    return 0;
}

}
