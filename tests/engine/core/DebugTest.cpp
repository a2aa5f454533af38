/*
 * Tests the route of a log message from the Debug functions and assert macros to the registered
 * sinks and the console. Sinks are called in the order they were added, and the tests change that
 * list between messages and in the middle of a delivery. Messages are gathered by recorders and
 * callback sinks, then compared in full. The sink list and the switches for logging and console
 * output are shared state, so a test that flips a switch has to set it explicitly before its next
 * step.
 */
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine
{
namespace
{

class DebugTest : public tests::EngineTest
{
};

/// Runs a callback from inside Receive, to test what sinks may do during a delivery.
class CallbackSink final : public ILogSink
{
public:
    explicit CallbackSink(std::function<void(const LogMessage&)> onReceive) : _onReceive(std::move(onReceive))
    {
    }
    // The text is stored before the callback runs, so the delivery is on record whatever the
    // callback does to the sink list.
    void Receive(const LogMessage& message) override
    {
        received.push_back(message.text);
        _onReceive(message);
    }
    std::vector<std::string> received;

private:
    std::function<void(const LogMessage&)> _onReceive;
};

TEST_F(DebugTest, SinksReceiveTypeTextAndCallSite)
{
    LogRecorder log;
    // Holds the number of the line right below, where the first message is logged. The two must
    // stay adjacent: anything put between them makes the trace check fail.
    const int line = __LINE__ + 1;
    Debug::Log("plain {0} text");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    Debug::LogException(std::runtime_error("thrown"));
    // This call logs a failed check and carries on, unlike ENGINE_ASSERT, which throws. A true
    // condition logs nothing, and without a text a default one is used.
    Debug::Assert(false, "checked");
    Debug::Assert(true, "not logged");
    Debug::Assert(false);
    Debug::Write(LogType::Warning, "written");

    // The braces in the first text come through untouched, so a plain log call does no formatting.
    const std::vector<std::pair<LogType, std::string>> expected = {
        {LogType::Log, "plain {0} text"}, {LogType::Warning, "careful"},
        {LogType::Error, "broken"},       {LogType::Exception, "thrown"},
        {LogType::Assert, "checked"},     {LogType::Assert, "Assertion failed"},
        {LogType::Warning, "written"},
    };
    // Ends the test when the counts differ, because the loop below indexes both lists.
    ASSERT_EQ(log.messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(log.messages[i].type, expected[i].first) << i;
        EXPECT_EQ(log.messages[i].text, expected[i].second) << i;
    }

    // The trace opens with "at " and names the calling function and the file with its line, so it
    // points at the caller and not at the logging code.
    const std::string& trace = log.messages[0].stackTrace;
    EXPECT_EQ(trace.rfind("at ", 0), 0U) << trace;
    EXPECT_NE(trace.find("DebugTest.cpp:" + std::to_string(line) + ")"), std::string::npos) << trace;
    EXPECT_NE(trace.find("SinksReceiveTypeTextAndCallSite"), std::string::npos) << trace;

    EXPECT_TRUE(log.Contains(LogType::Error, "broken"));
    EXPECT_FALSE(log.Contains(LogType::Warning, "broken"));
    EXPECT_EQ(log.Count(LogType::Assert), 2U);
    log.Clear();
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(DebugTest, DisabledLogReachesNoSink)
{
    LogRecorder log;
    Debug::SetLogEnabled(false);
    EXPECT_FALSE(Debug::IsLogEnabled());
    Debug::Log("dropped");
    Debug::LogError("dropped");
    EXPECT_THROW(ENGINE_ASSERT(1 == 2), AssertionError); // still throws, only the message is dropped
    EXPECT_TRUE(log.messages.empty());

    Debug::SetLogEnabled(true);
    Debug::Log("kept");
    EXPECT_EQ(log.messages.size(), 1U);
}

// Adding a sink twice or adding null changes nothing, and removing one that is already gone is
// harmless; otherwise the first sink would be called twice for "one".
TEST_F(DebugTest, SinkListKeepsOrderAndIgnoresDuplicates)
{
    std::vector<std::string> order;
    CallbackSink first([&](const LogMessage&) { order.push_back("first"); });
    CallbackSink second([&](const LogMessage&) { order.push_back("second"); });
    Debug::AddSink(&first);
    Debug::AddSink(&second);
    Debug::AddSink(&first);
    Debug::AddSink(nullptr);
    Debug::Log("one");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    Debug::RemoveSink(&first);
    Debug::RemoveSink(&first);
    Debug::Log("two");
    EXPECT_EQ(first.received.size(), 1U);
    EXPECT_EQ(second.received.size(), 2U);

    Debug::ResetForTests();
    // Set again after the reset, so the next message prints nothing whatever state the reset
    // leaves the console switch in.
    Debug::SetConsoleOutput(false);
    Debug::Log("three");
    EXPECT_EQ(second.received.size(), 2U);
}

TEST_F(DebugTest, SinksMayChangeTheListDuringDelivery)
{
    // The remover's callback captures these by reference and is built before the sinks they will
    // point to, so they are filled in afterwards, before anything is logged.
    CallbackSink* later = nullptr;
    CallbackSink* added = nullptr;
    CallbackSink remover([&](const LogMessage&) {
        Debug::RemoveSink(later);
        Debug::AddSink(added);
    });
    CallbackSink laterSink([](const LogMessage&) {});
    CallbackSink addedSink([](const LogMessage&) {});
    later = &laterSink;
    added = &addedSink;
    CallbackSink selfRemoving([](const LogMessage&) {});
    CallbackSink selfRemover([&](const LogMessage&) { Debug::RemoveSink(&selfRemoving); });

    // The order matters: both removing sinks stand ahead of their targets, so each target is taken
    // out while it is still waiting for its turn.
    Debug::AddSink(&remover);
    Debug::AddSink(&laterSink);
    Debug::AddSink(&selfRemover);
    Debug::AddSink(&selfRemoving);
    Debug::Log("one");
    // Removed before its turn: not called. Added mid-delivery: called from the next message on.
    EXPECT_TRUE(laterSink.received.empty());
    EXPECT_TRUE(addedSink.received.empty());
    EXPECT_TRUE(selfRemoving.received.empty());

    // The remover repeats its work on this message. Its target is already gone and the other sink
    // already present, so both calls do nothing and "two" arrives there once.
    Debug::Log("two");
    EXPECT_EQ(remover.received.size(), 2U);
    EXPECT_EQ(selfRemover.received.size(), 2U);
    EXPECT_EQ(addedSink.received, (std::vector<std::string>{"two"}));
    EXPECT_TRUE(laterSink.received.empty());
}

// A message logged while another is being delivered is dropped for all sinks: neither the echo
// sink nor the recorder sees the warning, which prevents an endless loop.
TEST_F(DebugTest, LoggingFromInsideASinkDoesNotRecurse)
{
    LogRecorder log;
    CallbackSink echo([](const LogMessage& message) { Debug::LogWarning("echo of " + message.text); });
    Debug::AddSink(&echo);
    Debug::Log("original");
    EXPECT_EQ(echo.received, (std::vector<std::string>{"original"}));
    ASSERT_EQ(log.messages.size(), 1U);
    EXPECT_EQ(log.messages[0].text, "original");
}

TEST_F(DebugTest, EngineAssertLogsAndThrows)
{
    LogRecorder log;
    const int value = 1;
    EXPECT_NO_THROW(ENGINE_ASSERT(value == 1));
    // Written out by hand because the exact text of the exception is checked, which EXPECT_THROW
    // can't do.
    try
    {
        ENGINE_ASSERT(value > 1);
        FAIL() << "no throw";
    }
    catch (const AssertionError& e)
    {
        EXPECT_STREQ(e.what(), "Assertion failed: value > 1");
    }
    // Naming the standard type shows that callers can catch a failed assert as std::logic_error.
    // The extra message follows the expression in brackets.
    EXPECT_THROW(ENGINE_ASSERT_MSG(value < 0, std::string("value must be negative")), std::logic_error);

    ASSERT_EQ(log.messages.size(), 2U);
    EXPECT_EQ(log.messages[0].type, LogType::Assert);
    EXPECT_EQ(log.messages[0].text, "Assertion failed: value > 1");
    EXPECT_EQ(log.messages[1].text, "Assertion failed: value < 0 (value must be negative)");
}

// Each line carries the message type in square brackets and ends with a newline, and it goes to
// stderr.
TEST_F(DebugTest, ConsoleWritesDecoratedLines)
{
    Debug::SetConsoleOutput(true);
    EXPECT_TRUE(Debug::IsConsoleOutput());
    testing::internal::CaptureStderr();
    Debug::LogWarning("low fuel");
    Debug::Log("hello");
    // Switched off while the capture is still running, so a stray "silent" line would appear in
    // the captured text and fail the comparison.
    Debug::SetConsoleOutput(false);
    Debug::Log("silent");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[Warning] low fuel\n[Log] hello\n");
}

}
}
