/*
 * Checks the log file that the gameplay logger writes in developer mode: when it is opened, how it
 * is named, what its lines look like and what happens when its folder cannot be made. The fixture
 * sets a controllable clock and installs the logger. A test then turns developer mode on, either
 * as a stored preference before initialisation or later through Settings::SetDebugMode. Messages
 * go in through engine::Debug and are compared with the lines read back from the file.
 */
#include "devtools/GameplayLogger.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/TimeSpan.h"
#include "foundation/settings/Settings.h"
#include "foundation/storage/LocalStorage.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::LogRecorder;
using engine::LogType;

using Lines = std::vector<std::string>;

class GameplayLoggerTest : public tests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // 12:00 UTC two hours east of Greenwich: the file follows the local time.
        clock.SetUtcOffset(engine::TimeSpan::FromHours(2));
        // Installing opens nothing by itself: outside developer mode the Logs folder does not
        // exist afterwards.
        GameplayLogger::Install();
    }

    std::filesystem::path LogsFolder() const { return dataDir / "Logs"; }

    std::vector<std::filesystem::path> LogFiles() const
    {
        // Directory order is unspecified, which does not matter while the tests expect a single
        // file.
        std::vector<std::filesystem::path> files;
        std::error_code ignored;
        // The error_code overload does not throw, so a missing folder, or a plain file in its
        // place, gives an empty list.
        if (std::filesystem::is_directory(LogsFolder(), ignored))
        {
            for (const auto& entry : std::filesystem::directory_iterator(LogsFolder()))
                files.push_back(entry.path());
        }
        return files;
    }

    static Lines ReadLines(const std::filesystem::path& file)
    {
        // Binary mode keeps the bytes as written, so a stray carriage return would stay in the
        // line and fail the comparison. A newline at the end of the file adds no empty line.
        std::ifstream in(file, std::ios::binary);
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(GameplayLoggerTest, ADeveloperStartWritesOneFileWithEveryLaterMessageOnce)
{
    LocalStorage::SetBool(Settings::DEV_MODE_KEY, true);
    LogRecorder log;
    Settings::Init();

    const std::filesystem::path expected = LogsFolder() / "GameLog_2026-01-01_14-00-00.txt";
    EXPECT_EQ(GameplayLogger::LogFilePath(), expected.string());
    EXPECT_TRUE(log.Contains(LogType::Log, "[GameplayLogger] Logging enabled: " + expected.string()));

    clock.AdvanceSeconds(5.0);
    engine::Debug::Log("first");
    engine::Debug::LogWarning("careful");
    // The developer menu re-applies developer mode when it is made: nothing is opened twice.
    Settings::SetDebugMode(true);
    // 3661 s is 1 h 1 min 1 s, which takes the clock from 14:00:05 to 15:01:06.
    clock.AdvanceSeconds(3661.0);
    engine::Debug::Log("second");

    ASSERT_EQ(LogFiles(), std::vector<std::filesystem::path>{expected});
    // The "Logging enabled" message reaches the recorder but not the file, while the frame rate
    // message from the same Init is in it, so the file has to be open before that one is logged.
    EXPECT_EQ(ReadLines(expected), (Lines{
                                       "--- Log session started at Thursday, January 1, 2026 2:00:00 PM ---",
                                       "[14:00:00] [Log] [Settings]: Set target frame rate to: 60",
                                       "[14:00:05] [Log] first",
                                       "[14:00:05] [Warning] careful",
                                       "[15:01:06] [Log] second",
                                   }));
}

TEST_F(GameplayLoggerTest, SwitchingDeveloperModeOnDuringARunOpensTheFileThen)
{
    Settings::Init();
    EXPECT_FALSE(engine::Debug::IsLogEnabled());
    engine::Debug::Log("before");

    clock.AdvanceSeconds(90.0);
    Settings::SetDebugMode(true);
    EXPECT_TRUE(engine::Debug::IsLogEnabled());
    engine::Debug::Log("after");

    // The name carries the moment of the switch, not of the start: 14:00:00 plus 90 s is 14:01:30.
    const std::filesystem::path expected = LogsFolder() / "GameLog_2026-01-01_14-01-30.txt";
    ASSERT_EQ(LogFiles(), std::vector<std::filesystem::path>{expected});
    EXPECT_EQ(ReadLines(expected), (Lines{
                                       "--- Log session started at Thursday, January 1, 2026 2:01:30 PM ---",
                                       "[14:01:30] [Log] after",
                                   }));

    // Switching it off again leaves the file and the log output on for the rest of the run.
    Settings::SetDebugMode(false);
    engine::Debug::Log("still");
    // The file is read while the logger is still in use, so a line has to reach it by the time Log
    // returns.
    EXPECT_EQ(ReadLines(expected).back(), "[14:01:30] [Log] still");
}

TEST_F(GameplayLoggerTest, ErrorsAndExceptionsAreFollowedByTheirTrace)
{
    LocalStorage::SetBool(Settings::DEV_MODE_KEY, true);
    GameplayLogger::Initialize();
    LogRecorder log;

    struct Case
    {
        LogType type;
        std::string name;
        bool traced;
    };
    const Case cases[] = {
        {LogType::Error, "Error", true},      {LogType::Exception, "Exception", true},
        {LogType::Warning, "Warning", false}, {LogType::Assert, "Assert", false},
        {LogType::Log, "Log", false},
    };
    // Whatever initialisation wrote is taken as the base, so the comparison pins just the lines
    // added below.
    Lines expected = ReadLines(GameplayLogger::LogFilePath());
    for (const Case& c : cases)
    {
        log.Clear();
        engine::Debug::Write(c.type, "text of " + c.name);
        ASSERT_EQ(log.messages.size(), 1u);
        // Each type arrives with a trace, so its absence from the file for warnings, asserts and
        // plain logs is the logger's choice and not a lack of input.
        ASSERT_FALSE(log.messages[0].stackTrace.empty());
        expected.push_back("[14:00:00] [" + c.name + "] text of " + c.name);
        if (c.traced)
        {
            expected.push_back("Stack Trace:");
            // Added as one element, which matches only while the trace is a single line, since
            // ReadLines splits at newlines.
            expected.push_back(log.messages[0].stackTrace);
        }
    }
    EXPECT_EQ(ReadLines(GameplayLogger::LogFilePath()), expected);
}

TEST_F(GameplayLoggerTest, OutsideDeveloperModeLogOutputIsOffAndNoFileIsMade)
{
    GameplayLogger::Initialize();
    EXPECT_FALSE(engine::Debug::IsLogEnabled());
    EXPECT_TRUE(GameplayLogger::LogFilePath().empty());
    EXPECT_FALSE(std::filesystem::exists(LogsFolder()));
    // With no file open, a direct write has to do nothing rather than create the folder late.
    GameplayLogger::Write("nowhere");
    EXPECT_FALSE(std::filesystem::exists(LogsFolder()));
}

TEST_F(GameplayLoggerTest, AFolderThatCannotBeMadeLogsTheErrorAndTheGameGoesOn)
{
    // A regular file under the folder's name makes creating the folder fail. The temporary stream
    // closes at the end of the statement, so the file is complete before Init runs.
    std::ofstream(LogsFolder()) << "a file where the folder should be";
    LocalStorage::SetBool(Settings::DEV_MODE_KEY, true);
    LogRecorder log;
    Settings::Init();

    ASSERT_EQ(log.Count(LogType::Error), 1u);
    // The count of one asserted above guarantees a match, so the iterator can be dereferenced.
    const auto error = std::find_if(log.messages.begin(), log.messages.end(),
                                    [](const engine::LogMessage& m) { return m.type == LogType::Error; });
    EXPECT_TRUE(error->text.starts_with("[GameplayLogger] Init error: cannot create the folder"))
        << error->text;
    EXPECT_TRUE(GameplayLogger::LogFilePath().empty());
    // The failure costs only the file: log output is still switched on and the frame rate still
    // applied.
    EXPECT_TRUE(engine::Debug::IsLogEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);

    // No second attempt (and no second error) when developer mode is applied again.
    Settings::SetDebugMode(true);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(LogsFolder()));
}

}
}
