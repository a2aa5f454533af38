#pragma once

#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace snowsling
{

/// In developer mode, every log message of the run also goes to a text file: one file per run,
/// "Logs/GameLog_<yyyy-MM-dd_HH-mm-ss>.txt" in the persistent data folder, UTF-8, flushed line by
/// line. The first line is "--- Log session started at <local time, full pattern of the device's
/// culture> ---"; each message is "[HH:mm:ss] [<type>] <text>", and errors and exceptions add
/// "Stack Trace:" and the trace. Outside developer mode log output is switched off altogether.
///
/// Once open, the file stays open for the rest of the run (switching developer mode off changes
/// nothing until the next run). A folder or file that cannot be made logs
/// "[GameplayLogger] Init error: <reason>" and leaves file logging off for this run. Game thread only.
struct GameplayLogger
{
    /// Registers Initialize as the settings' logger start; call before Settings::Init.
    static void Install();

    /// Log output on exactly when Settings::DebugMode(); in developer mode also opens the file and
    /// attaches the log hook, unless that was done (or failed) earlier in this run.
    static void Initialize();
    /// One line into the open file; nothing when no file is open.
    static void Write(std::string_view text);
    /// The log hook: the message line, plus "Stack Trace:" and the trace after errors and exceptions.
    static void HandleLog(std::string_view message, std::string_view stackTrace, engine::LogType type);
    /// The open file's path; empty when no file is open.
    static const std::string& LogFilePath();

    /// Closes the file and detaches the hook (run by engine::ResetAllStatics).
    static void ResetForTests();
};

}
