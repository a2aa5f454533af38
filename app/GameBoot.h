#pragma once

#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"

namespace snowsling::app
{

/// The game's start-up as a command runs it, up to and including the boot scene: the data folder
/// made and locked for this process, the developer-mode flag stored when the line says, the seed,
/// the load-time hooks of every library and the game's scenes registered, then
/// engine::StartupHooks::Boot. Holds the data folder's lock until destroyed; Shutdown() closes
/// what the engine holds (call it once, after the last frame).
class GameBoot
{
public:
    /// `prefix` starts every line written to `err` ("play", "sim").
    GameBoot(const CommandLine& line, const char* prefix, std::ostream& err);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    /// False when the data folder could not be made or is in use (the reason written to `err`).
    bool folderReady() const { return _folderReady; }
    /// Runs the hooks and loads the boot scene; false (written to `err`) when it did not load.
    bool Boot();
    /// Application shutdown, then every engine static reset, so a sanitizer build reports no
    /// leaks; the clock goes back to the system's.
    void Shutdown();

private:
    struct State;
    std::unique_ptr<State> _state;
    const char* _prefix;
    std::ostream& _err;
    bool _folderReady = false;
};

}
