/*
 * Prepares and clears the engine state around a test; SetUp resets first, so that the reset cannot
 * undo the clock, console setting and data folder installed after it.
 */
#include "tests/support/EngineTest.h"

#include <atomic>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine::tests
{

namespace
{

std::filesystem::path MakeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}

void EngineTest::SetUp()
{
    ResetAllStatics();
    Clock::Set(&clock);
    Time::MarkStartup();
    Debug::SetConsoleOutput(false);
    dataDir = MakeTempFolder();
    Application::SetPersistentDataPath(dataDir);
}

void EngineTest::TearDown()
{
    ResetAllStatics();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(dataDir, ignored);
}

void EngineTest::Frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        clock.AdvanceSeconds(dt);
        Loop::Frame(dt);
    }
}

}
