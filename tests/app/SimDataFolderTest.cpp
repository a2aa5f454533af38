/*
 * Runs the `sim` command inside the test process on a data folder under the test's own directory,
 * and checks what it prints and leaves on disk. Run() builds the command line, captures stderr
 * around RunSim and hands back the exit code and all output as one Printed. Runs within a test
 * share the folder, so a later run starts from the files an earlier one left; the damaged-store
 * test depends on this.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/SimCommand.h"
#include "engine/core/Debug.h"
#include "engine/storage/DataFolderLock.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::app
{
namespace
{

/// What a run printed: its exit code, its two streams, and everything the process wrote to
/// stderr meanwhile (the engine's console log included).
struct Printed
{
    int code = -1;
    std::string out;
    std::string err;
    std::string stderrText;
};

class SimDataFolderTest : public snowsling::tests::GameTest
{
protected:
    std::filesystem::path folder() const { return dataDir / "game"; }

    /// Runs `sim` on folder() with the engine's console log on, as in the real program.
    Printed Run(std::vector<std::string> flags)
    {
        std::vector<std::string> args = {"sim", "--frames", "30", "--data-dir", folder().string()};
        args.insert(args.end(), flags.begin(), flags.end());
        // Turned on before each run, so an empty stderrText shows that the run itself kept the log
        // quiet.
        engine::Debug::SetConsoleOutput(true);
        std::ostringstream out;
        std::ostringstream err;
        // Capture starts before the arguments are parsed and ends right after RunSim, so lines
        // logged early in the start-up are caught too.
        testing::internal::CaptureStderr();
        Printed printed;
        printed.code = RunSim(CommandLine::Parse(args), out, err);
        printed.stderrText = testing::internal::GetCapturedStderr();
        printed.out = out.str();
        printed.err = err.str();
        return printed;
    }

    static std::string Contents(const std::filesystem::path& file)
    {
        // A file that can't be opened yields an empty string, which the searches for expected text
        // then report.
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(SimDataFolderTest, OutsideDeveloperModeARunPrintsNothingButItsSummary)
{
    const Printed plain = Run({});
    EXPECT_EQ(plain.code, 0);
    EXPECT_TRUE(plain.out.starts_with("sim: 30 frames, ")) << plain.out;
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(plain.stderrText, "") << "the start-up timer's first line is log output too";

    // Developer mode keeps every line: the timer's three stages on stderr, the second and third
    // also in the log file, which opens after the first.
    const Printed dev = Run({"--dev"});
    EXPECT_EQ(dev.code, 0);
    for (const char* stage :
         {"[Log] [StartupTimer] 01. BeforeSplashScreen: ", "[Log] [StartupTimer] 02. BeforeSceneLoad",
          "[Log] [StartupTimer] 03. AfterSceneLoad"})
        EXPECT_NE(dev.stderrText.find(stage), std::string::npos) << stage << " in\n" << dev.stderrText;
    const std::string prefix = "sim: gameplay log ";
    const std::size_t at = dev.out.find(prefix);
    ASSERT_NE(at, std::string::npos) << dev.out;
    // The path runs from the end of the 18-character prefix to the end of its line: with the
    // prefix at 40 and the newline at 90, it starts at 58 and is 32 characters long.
    const std::string logFile =
        Contents(dev.out.substr(at + prefix.size(), dev.out.find('\n', at) - at - prefix.size()));
    // This absence would also hold for an empty file; the two searches after it show that the log
    // was really read.
    EXPECT_EQ(logFile.find("[StartupTimer] 01."), std::string::npos) << logFile;
    EXPECT_NE(logFile.find("[StartupTimer] 02. BeforeSceneLoad"), std::string::npos) << logFile;
    EXPECT_NE(logFile.find("[StartupTimer] 03. AfterSceneLoad"), std::string::npos) << logFile;

    const Printed off = Run({"--no-dev"});
    EXPECT_EQ(off.code, 0);
    EXPECT_EQ(off.stderrText, "");
    EXPECT_EQ(off.out.find(prefix), std::string::npos) << off.out;
}

TEST_F(SimDataFolderTest, ASecondGameOnTheSameDataFolderIsRefused)
{
    std::filesystem::create_directories(folder());
    // This very process holds the lock, so a second run is refused even within one process, and
    // the expected message names getpid().
    engine::DataFolderLock running = engine::DataFolderLock::Acquire(folder());
    ASSERT_TRUE(running.held()) << running.error();

    const Printed second = Run({"--dev"});
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.err, "sim: the data folder " + folder().string() +
                              " is in use by another running game (process " + std::to_string(::getpid()) +
                              "); quit that game first, or give this one another folder with --data-dir\n");
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.stderrText, "");
    EXPECT_FALSE(std::filesystem::exists(folder() / "prefs.db")) << "the refused run touches nothing";

    running.Release();
    // The lock file is still there after a finished run, so its mere existence doesn't mean that a
    // game is running.
    const Printed after = Run({});
    EXPECT_EQ(after.code, 0);
    EXPECT_EQ(after.err, "");
    EXPECT_TRUE(std::filesystem::exists(folder() / "instance.lock"));
}

TEST_F(SimDataFolderTest, ADamagedPreferencesStoreIsMovedAsideAndTheRunGoesOn)
{
    std::filesystem::create_directories(folder());
    // The temporary stream closes at the end of the statement, so all 4096 bytes are on disk
    // before the run opens the file.
    std::ofstream(folder() / "prefs.db", std::ios::binary) << std::string(4096, 'x');

    const Printed damaged = Run({});
    EXPECT_EQ(damaged.code, 0);
    EXPECT_TRUE(damaged.out.starts_with("sim: 30 frames, ")) << damaged.out;
    // Stored preferences open before developer mode is known, so the error shows in every mode.
    const std::string file = (folder() / "prefs.db").string();
    const std::string expected = "[Error] PlayerPrefs: " + file +
                                 " is damaged (file is not a database); it was moved to " + file +
                                 ".corrupt-";
    ASSERT_TRUE(damaged.stderrText.starts_with(expected)) << damaged.stderrText;
    // `expected` ends with the file's path and the 9 characters of ".corrupt-", so stepping back
    // over both finds where the new path begins. With a path of 20 characters the cut starts 29
    // before the end of `expected` and takes 44: path, suffix and the 15 characters after the
    // dash.
    const std::string moved =
        damaged.stderrText.substr(expected.size() - file.size() - 9, file.size() + 9 + 15);
    EXPECT_EQ(Contents(moved), std::string(4096, 'x')) << moved;
    EXPECT_NE(damaged.stderrText.find(" and a fresh store was created: the stored preferences start empty\n"),
              std::string::npos)
        << damaged.stderrText;

    const Printed next = Run({});
    EXPECT_EQ(next.code, 0);
    EXPECT_EQ(next.stderrText, "") << "the fresh store is used";
}

}
}
