#pragma once

#include <cstddef>
#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogType
{
    Error,
    Assert,
    Warning,
    Log,
    Exception
};

/// "Error", "Assert", "Warning", "Log" or "Exception".
std::string_view LogTypeName(LogType type);

struct LogMessage
{
    LogType type = LogType::Log;
    /// Exactly the text that was logged, without any decoration.
    std::string text;
    /// "at <function> (<file>:<line>)" of the call that logged.
    std::string stackTrace;
};

/// Receives every delivered message, on the thread that logged it, while the log lock is held.
class ILogSink
{
public:
    virtual ~ILogSink() = default;
    virtual void Receive(const LogMessage& message) = 0;
};

/// Thrown by ENGINE_ASSERT: a programmer error, never an expected failure.
class AssertionError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

/// The process-wide log. Messages go to the built-in console sink (stderr) and then to every added
/// sink, in the order the sinks were added.
///
/// Re-entrance: a message logged from inside a sink's Receive is written to the console only (when
/// console output is on) and reaches no sink, so a logging sink cannot recurse.
struct Debug
{
    static void Log(std::string_view text, std::source_location where = std::source_location::current());
    static void LogWarning(std::string_view text,
                           std::source_location where = std::source_location::current());
    static void LogError(std::string_view text, std::source_location where = std::source_location::current());
    /// Logs e.what() as LogType::Exception.
    static void LogException(const std::exception& e,
                             std::source_location where = std::source_location::current());
    /// Logs `text` as LogType::Assert when `condition` is false. Never throws; see ENGINE_ASSERT for that.
    static void Assert(bool condition, std::string_view text = "Assertion failed",
                       std::source_location where = std::source_location::current());
    /// Logs a message of any type.
    static void Write(LogType type, std::string_view text,
                      std::source_location where = std::source_location::current());

    /// The global switch: while off, neither the console nor any sink receives anything.
    static bool IsLogEnabled();
    static void SetLogEnabled(bool enabled);

    /// Sinks are not owned. Adding a sink twice keeps it once. Removing a sink (also from inside a
    /// delivery) stops delivery to it at once; a sink added during a delivery gets the next message.
    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);

    /// The built-in sink writing "[Warning] text" lines (plus the stack line for errors, asserts
    /// and exceptions) to stderr. On by default.
    static void SetConsoleOutput(bool enabled);
    static bool IsConsoleOutput();

    /// Logging enabled, console on, no sinks.
    static void ResetForTests();

    /// The body of ENGINE_ASSERT: logs "Assertion failed: <condition>" (with " (<message>)" when a
    /// message is given) as LogType::Assert, then throws AssertionError with the same text.
    [[noreturn]] static void FailAssertion(std::string_view condition, std::string_view message,
                                           std::source_location where);
};

/// Captures log messages for tests: adds itself as a sink on construction, removes itself on destruction.
class LogRecorder final : public ILogSink
{
public:
    LogRecorder();
    ~LogRecorder() override;
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void Receive(const LogMessage& message) override;

    /// True when a message of this type with exactly this text was received.
    bool Contains(LogType type, std::string_view text) const;
    std::size_t Count(LogType type) const;
    void Clear() { messages.clear(); }

    std::vector<LogMessage> messages;
};

/// Runs `call`; an exception it throws is logged instead of passed on, so one failing
/// callback cannot stop the loop or the callbacks after it. Assertion failures (programmer
/// errors) still propagate. Returns false when `call` threw.
template <typename F>
bool Guarded(F&& call)
{
    try
    {
        call();
        return true;
    }
    catch (const AssertionError&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Debug::LogException(e);
        return false;
    }
}

}

/// Programmer errors: stays on in every build. Logs an Assert message naming the condition and throws
/// engine::AssertionError.
#define ENGINE_ASSERT(cond)                                                                                  \
    do                                                                                                       \
    {                                                                                                        \
        if (!(cond))                                                                                         \
            ::engine::Debug::FailAssertion(#cond, {}, std::source_location::current());                      \
    } while (false)

#define ENGINE_ASSERT_MSG(cond, msg)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (!(cond))                                                                                         \
            ::engine::Debug::FailAssertion(#cond, (msg), std::source_location::current());                   \
    } while (false)
