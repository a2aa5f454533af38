/*
 * Turns each logged message into one LogMessage and delivers it on the calling thread, first to
 * stderr and then to the registered sinks. The public logging calls funnel into Write, which holds
 * the mutex of gDebug for the whole delivery, so messages from different threads reach the sinks
 * one at a time. The thread-local tDelivering marks the thread that is inside a delivery; its
 * calls back into the log run without locking again. During a delivery the sink list may grow or
 * gain null entries but never shrinks; CompactSinks drops the nulls afterwards.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine
{

namespace
{

/// Removal during a delivery leaves a null tombstone; the list is compacted once delivery ends, so the
/// delivering loop never sees elements shift under it.
struct DebugState
{
    // Guards every field below. It is not recursive: locking it twice on one thread is undefined
    // behaviour, which is why tDelivering is checked first.
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
    bool enabled = true;
    bool console = true;
    bool hasTombstones = false;
};

DebugState gDebug;

/// Set while this thread delivers a message (holding gDebug.mutex). Calls made from inside a sink
/// skip the lock they already hold.
thread_local bool tDelivering = false;

std::string StackTrace(const std::source_location& where)
{
    std::string trace = "at ";
    trace += where.function_name();
    trace += " (";
    trace += where.file_name();
    trace += ':';
    trace += std::to_string(where.line());
    trace += ')';
    return trace;
}

void WriteConsole(const LogMessage& message)
{
    std::string line = "[";
    line += LogTypeName(message.type);
    line += "] ";
    line += message.text;
    line += '\n';
    if (message.type == LogType::Error || message.type == LogType::Assert ||
        message.type == LogType::Exception)
    {
        line += "  ";
        line += message.stackTrace;
        line += '\n';
    }
    // Written by length in a single call, so percent signs and embedded zero bytes in the text
    // come out unchanged.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Deliver(const LogMessage& message)
{
    // The count is fixed before the loop: a sink appended by a Receive call lands at or past it
    // and waits for the next message. Indexing stays valid even if that append reallocates the
    // vector, where an iterator would dangle.
    const std::size_t count = gDebug.sinks.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (ILogSink* sink = gDebug.sinks[i])
            sink->Receive(message);
    }
}

// Call with the lock held and no delivery running, since erasing moves later sinks to lower
// indices.
void CompactSinks()
{
    if (!gDebug.hasTombstones)
        return;
    std::erase(gDebug.sinks, nullptr);
    gDebug.hasTombstones = false;
}

/// Runs `action` under the log lock unless this thread already holds it (a call from inside a sink).
template <typename Action>
void Locked(Action&& action)
{
    // Being thread-local, the flag is true only for the thread that owns the lock; other threads
    // read false and wait below.
    if (tDelivering)
    {
        action();
        return;
    }
    std::lock_guard lock(gDebug.mutex);
    action();
}

}

std::string_view LogTypeName(LogType type)
{
    switch (type)
    {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Log";
}

void Debug::Write(LogType type, std::string_view text, std::source_location where)
{
    if (tDelivering)
    {
        // Nested: console only, so a sink that logs cannot recurse into itself.
        if (gDebug.enabled && gDebug.console)
            WriteConsole(LogMessage{type, std::string(text), StackTrace(where)});
        return;
    }

    std::lock_guard lock(gDebug.mutex);
    if (!gDebug.enabled)
        return;
    const LogMessage message{type, std::string(text), StackTrace(where)};
    if (gDebug.console)
        WriteConsole(message);
    if (gDebug.sinks.empty())
        return;

    // Set only around the sinks, after the lock is taken.
    tDelivering = true;
    // A throwing sink ends this delivery, so later sinks miss the message, and the exception
    // reaches the code that logged. The flag must be cleared first: left set, this thread would
    // skip the lock and send its later messages to the console only.
    try
    {
        Deliver(message);
    }
    catch (...)
    {
        tDelivering = false;
        CompactSinks();
        throw;
    }
    tDelivering = false;
    CompactSinks();
}

void Debug::Log(std::string_view text, std::source_location where)
{
    Write(LogType::Log, text, where);
}

void Debug::LogWarning(std::string_view text, std::source_location where)
{
    Write(LogType::Warning, text, where);
}

void Debug::LogError(std::string_view text, std::source_location where)
{
    Write(LogType::Error, text, where);
}

void Debug::LogException(const std::exception& e, std::source_location where)
{
    Write(LogType::Exception, e.what(), where);
}

void Debug::Assert(bool condition, std::string_view text, std::source_location where)
{
    if (!condition)
        Write(LogType::Assert, text, where);
}

bool Debug::IsLogEnabled()
{
    bool enabled = false;
    Locked([&] { enabled = gDebug.enabled; });
    return enabled;
}

void Debug::SetLogEnabled(bool enabled)
{
    // Switched off from inside a sink, this takes effect with the next message; Deliver does not
    // look at the flag again.
    Locked([&] { gDebug.enabled = enabled; });
}

void Debug::AddSink(ILogSink* sink)
{
    // Null is the tombstone mark in the list, so it can't be a sink.
    if (sink == nullptr)
        return;
    Locked([&] {
        // A sink that is removed and added again within one delivery is not found here, as its old
        // slot is already null. It goes to the end of the list.
        if (std::find(gDebug.sinks.begin(), gDebug.sinks.end(), sink) == gDebug.sinks.end())
            gDebug.sinks.push_back(sink);
    });
}

void Debug::RemoveSink(ILogSink* sink)
{
    Locked([&] {
        auto found = std::find(gDebug.sinks.begin(), gDebug.sinks.end(), sink);
        if (found == gDebug.sinks.end())
            return;
        // True only for a call from inside a sink. Another thread gets here after the running
        // delivery has ended, so it can erase directly, and its caller may destroy the sink once
        // this returns.
        if (tDelivering)
        {
            *found = nullptr;
            gDebug.hasTombstones = true;
        }
        else
        {
            gDebug.sinks.erase(found);
        }
    });
}

void Debug::SetConsoleOutput(bool enabled)
{
    Locked([&] { gDebug.console = enabled; });
}

bool Debug::IsConsoleOutput()
{
    bool console = false;
    Locked([&] { console = gDebug.console; });
    return console;
}

void Debug::ResetForTests()
{
    Locked([&] {
        gDebug.enabled = true;
        gDebug.console = true;
        if (tDelivering)
        {
            // The running Deliver loop still indexes up to its old count, so the slots are emptied
            // but kept.
            std::fill(gDebug.sinks.begin(), gDebug.sinks.end(), nullptr);
            gDebug.hasTombstones = !gDebug.sinks.empty();
        }
        else
        {
            gDebug.sinks.clear();
            gDebug.hasTombstones = false;
        }
    });
}

void Debug::FailAssertion(std::string_view condition, std::string_view message, std::source_location where)
{
    std::string text = "Assertion failed: ";
    text += condition;
    if (!message.empty())
    {
        text += " (";
        text += message;
        text += ')';
    }
    // With logging off this writes nothing, but the exception below is still thrown. For condition
    // "n > 0" and message "bad n", both carry "Assertion failed: n > 0 (bad n)".
    Write(LogType::Assert, text, where);
    throw AssertionError(text);
}

LogRecorder::LogRecorder()
{
    Debug::AddSink(this);
}

LogRecorder::~LogRecorder()
{
    // Runs before the members are destroyed and waits for a delivery on another thread, so no
    // Receive can touch a dead message list.
    Debug::RemoveSink(this);
}

void LogRecorder::Receive(const LogMessage& message)
{
    messages.push_back(message);
}

bool LogRecorder::Contains(LogType type, std::string_view text) const
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const LogMessage& m) { return m.type == type && m.text == text; });
}

std::size_t LogRecorder::Count(LogType type) const
{
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(), [&](const LogMessage& m) { return m.type == type; }));
}

}
