#include "devtools/GameplayLogger.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Culture.h"
#include "engine/core/text/Format.h"
#include "engine/storage/Files.h"
#include "foundation/settings/Settings.h"

namespace snowsling
{

namespace
{

constexpr std::string_view kFolderName = "Logs";

/// Forwards the engine's log messages to HandleLog. The engine delivers nothing to sinks from
/// inside a sink, so writing here can never feed itself.
class LogHook final : public engine::ILogSink
{
public:
    void Receive(const engine::LogMessage& message) override
    {
        GameplayLogger::HandleLog(message.text, message.stackTrace, message.type);
    }
};

struct State
{
    std::string logFilePath;
    std::unique_ptr<std::ofstream> writer;
    LogHook hook;
    // A failed opening is not retried in the same run: each developer-mode switch would
    // otherwise add another error line and another attempt.
    bool failed = false;
};

engine::ProcessState<State> g_state{[](State& state) {
    engine::Debug::RemoveSink(&state.hook); // no-op when the file never opened
    state = State{};
}};

State& GetState()
{
    return *g_state;
}

void OpenLogFile(State& state)
{
    const std::filesystem::path folder = engine::Application::persistentDataPath() / kFolderName;
    if (const engine::FileStatus made = engine::Files::CreateFolders(folder); !made)
        throw std::runtime_error(made.error);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw std::runtime_error("cannot create the folder " + folder.string() + ": it is not a folder");

    const engine::DateTime now = engine::Clock::LocalNow();
    const std::filesystem::path file = folder / engine::Format("GameLog_{0:yyyy-MM-dd_HH-mm-ss}.txt", now);
    // Binary mode: the text is written as the UTF-8 bytes it already is, with "\n" line ends.
    auto writer = std::make_unique<std::ofstream>(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!writer->is_open())
        throw std::runtime_error("cannot open the file " + file.string());

    state.logFilePath = file.string();
    state.writer = std::move(writer);
    // Logged before the hook is attached, so this line stays out of the file.
    engine::Debug::Log("[GameplayLogger] Logging enabled: " + state.logFilePath);

    const engine::CultureInfo& culture = engine::CultureInfo::Get(engine::Application::deviceCulture());
    GameplayLogger::Write(engine::FormatWith(culture, "--- Log session started at {0:F} ---", now));
    if (!*state.writer)
        throw std::runtime_error("cannot write to the file " + state.logFilePath);

    engine::Debug::AddSink(&state.hook);
}

}

void GameplayLogger::Install()
{
    Settings::SetLoggerStart(&GameplayLogger::Initialize);
}

void GameplayLogger::Initialize()
{
    const bool debugMode = Settings::DebugMode();
    engine::Debug::SetLogEnabled(debugMode);
    if (!debugMode)
        return;

    State& state = GetState();
    if (state.writer || state.failed)
        return;

    try
    {
        OpenLogFile(state);
    }
    catch (const std::exception& e)
    {
        state.writer.reset();
        state.logFilePath.clear();
        state.failed = true;
        engine::Debug::LogError(std::string("[GameplayLogger] Init error: ") + e.what());
    }
}

void GameplayLogger::Write(std::string_view text)
{
    State& state = *g_state;
    if (!state.writer)
        return;
    std::ofstream& writer = *state.writer;
    writer << text << '\n';
    writer.flush();
}

void GameplayLogger::HandleLog(std::string_view message, std::string_view stackTrace, engine::LogType type)
{
    Write(engine::Format("[{0:HH:mm:ss}] [{1}] {2}", engine::Clock::LocalNow(), engine::LogTypeName(type),
                         message));
    if (type == engine::LogType::Error || type == engine::LogType::Exception)
    {
        Write("Stack Trace:");
        Write(stackTrace);
    }
}

const std::string& GameplayLogger::LogFilePath()
{
    return GetState().logFilePath;
}

void GameplayLogger::ResetForTests()
{
    g_state.ResetNow();
}

}
