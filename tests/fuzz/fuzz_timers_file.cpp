// The named timers' save file as the timers manager loads it at start-up, then ticks, saves at a
// pause and loads again in a new run. Properties: whatever the file held, the manager holds no
// empty timer and no key twice, and what it saved comes back in the next run with the same keys
// in the same order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/Files.h"
#include "foundation/saves/SaveFiles.h"
#include "foundation/timers/TimersManager.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using snowsling::TimersManager;
using snowsling::fuzz::FuzzSession;

std::vector<std::string> HeldKeys()
{
    TimersManager* manager = TimersManager::Instance();
    FUZZ_CHECK(manager != nullptr);
    std::vector<std::string> keys;
    for (const auto& timer : manager->timers())
    {
        FUZZ_CHECK(timer != nullptr);
        for (const std::string& earlier : keys)
            FUZZ_CHECK(earlier != timer->key());
        keys.push_back(timer->key());
    }
    return keys;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSession::BeginInput();
    FUZZ_CHECK(snowsling::SaveFiles::EnsureFolder());
    const auto path = snowsling::SaveFiles::PathFor(TimersManager::SAVE_NAME, ".dat");
    FUZZ_CHECK(path && engine::Files::WriteBytes(*path, std::span(data, size)));

    HeldKeys();
    // A few ticks, so loaded timers are updated and those run out complete.
    FuzzSession::Frames(5, 0.5f);
    const std::vector<std::string> saved = HeldKeys();
    engine::Application::NotifyPause(true);

    FuzzSession::Restart();
    FUZZ_CHECK(HeldKeys() == saved);
    return 0;
}
