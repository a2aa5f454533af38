/*
 * Gives each fuzz input a fresh engine inside one long-lived process. The first call creates a
 * single session with a fake clock and a temporary data folder, which later calls share.
 * BeginInput restarts the engine and empties the folder, while Restart alone keeps the files, so a
 * harness can save, restart and load again. Frames then moves time forward by hand.
 */
#include "tests/fuzz/support/FuzzSession.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/ProductIdentity.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "events/EventBusRegistry.h"

namespace snowsling::fuzz
{

namespace
{

// Process-wide by nature: libFuzzer calls the harness with no object to hold it. Made at the first
// input; BeginInput puts it back to its start for every input.
struct SessionState
{
    engine::FakeClock clock;
    std::filesystem::path dataFolder;
};

std::filesystem::path MakeTempFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "snowsling-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

SessionState* g_session = nullptr;

void RemoveDataFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_session->dataFolder, ignored);
}

SessionState& Session()
{
    if (g_session == nullptr)
    {
        // Never freed: libFuzzer may exit from any input, and the folder goes at exit anyway.
        g_session = new SessionState{engine::FakeClock(), MakeTempFolder()};
        app::ApplyGameIdentity();
        // Registered only once g_session is set, because the handler dereferences it.
        std::atexit(RemoveDataFolder);
    }
    return *g_session;
}

void EmptyFolder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}

void FuzzSession::BeginInput()
{
    Restart();
    EmptyFolder(Session().dataFolder);
}

void FuzzSession::Restart()
{
    SessionState& state = Session();
    engine::ResetAllStatics();
    EventBusRegistry::ResetAll();
    state.clock = engine::FakeClock();
    // Set after the statics are reset and before startup is marked, so that startup is taken from
    // the new clock.
    engine::Clock::Set(&state.clock);
    engine::Time::MarkStartup();
    engine::Debug::SetConsoleOutput(false);
    engine::Application::SetPersistentDataPath(state.dataFolder);
}

engine::FakeClock& FuzzSession::clock()
{
    return Session().clock;
}

const std::filesystem::path& FuzzSession::dataFolder()
{
    return Session().dataFolder;
}

void FuzzSession::Frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        // Time advances before the frame runs, so the frame already sees the later time.
        Session().clock.AdvanceSeconds(dt);
        engine::Loop::Frame(dt);
    }
}

}
