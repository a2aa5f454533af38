/*
 * Checks argument parsing directly, then runs the play and sim commands in process and reads what
 * they print and write. The command tests work in folders under the fixture's dataDir, capture
 * both output streams and match exact fragments of the report, so rewording a report line breaks
 * them. The last test runs the sim several times on one folder, because it follows a stored flag
 * from run to run.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlayCommand.h"
#include "app/SimCommand.h"
#include "engine/core/Debug.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::app
{
namespace
{

TEST(CommandLineTest, ParsesCommandsAndOptions)
{
    const CommandLine sim =
        CommandLine::Parse({"sim", "--frames", "600", "--data-dir", "/tmp/x", "--seed", "7"});
    EXPECT_TRUE(sim.error.empty()) << sim.error;
    EXPECT_EQ(sim.command, "sim");
    EXPECT_EQ(sim.frames, 600);
    EXPECT_EQ(sim.dataDir, "/tmp/x");
    EXPECT_EQ(sim.seed, 7u);

    // An absent flag stays nullopt, distinct from an explicit false, so that a run without it can
    // leave the stored setting alone. The developer flag test at the end relies on this
    // difference.
    EXPECT_EQ(sim.dev, std::nullopt);
    EXPECT_EQ(CommandLine::Parse({"sim", "--dev"}).dev, true);
    EXPECT_EQ(CommandLine::Parse({"sim", "--dev", "--no-dev"}).dev, false);

    const CommandLine play = CommandLine::Parse(
        {"play", "--width", "270", "--height", "480", "--screenshot", "/tmp/shot.png", "--frames", "30"});
    EXPECT_TRUE(play.error.empty()) << play.error;
    EXPECT_EQ(play.width, 270);
    EXPECT_EQ(play.height, 480);
    EXPECT_EQ(play.screenshot, "/tmp/shot.png");
    EXPECT_EQ(play.frames, 30);
    EXPECT_EQ(CommandLine::Parse({"play"}).screenshot, std::nullopt);

    // No arguments means play, and a help flag replaces even a command named before it.
    EXPECT_EQ(CommandLine::Parse({}).command, "play");
    EXPECT_EQ(CommandLine::Parse({"--help"}).command, "help");
    EXPECT_EQ(CommandLine::Parse({"sim", "-h"}).command, "help");
}

TEST(CommandLineTest, RejectsBadInput)
{
    // Each row breaks one rule: a value that is no number or out of range, an empty or missing
    // value, an unknown command or option, or an option the command does not take, as --screenshot
    // with sim.
    const std::vector<std::vector<std::string>> bad = {
        {"sim", "--frames", "ten"},
        {"sim", "--frames", "-1"},
        {"sim", "--frobnicate"},
        {"fly"},
        {"sim", "--data-dir", ""},
        {"sim", "--seed", "x"},
        {"sim", "--frames"},
        {"play", "--width", "0"},
        {"play", "--height", "9000"},
        {"play", "--width", "wide"},
        {"play", "--screenshot", ""},
        {"play", "--screenshot"},
        {"sim", "--screenshot", "x.png"},
    };
    // Only the presence of an error is checked, not its text. The size test guards the message for
    // the "fly" row, which has a single argument.
    for (const auto& args : bad)
        EXPECT_FALSE(CommandLine::Parse(args).error.empty())
            << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

class SimCommandTest : public snowsling::tests::GameTest
{
};

TEST_F(SimCommandTest, PlayWithoutADisplayRunsTheSimulation)
{
    // No video driver can start, as on a machine without a display.
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied before the variable is changed, because a later setenv may invalidate the pointer
    // getenv returned.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    CommandLine line =
        CommandLine::Parse({"play", "--frames", "30", "--screenshot", (dataDir / "shot.png").string(),
                            "--data-dir", (dataDir / "play").string()});
    std::ostringstream out;
    std::ostringstream err;
    // Falling back to the simulation counts as success, so the exit code is still 0.
    EXPECT_EQ(RunPlay(line, out, err), 0);
    // A variable that was absent is removed again, not set to empty, so later tests in this
    // process see the environment unchanged.
    previous != nullptr ? setenv("SDL_VIDEODRIVER", kept.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(err.str().find("; running the headless simulation instead\n"), std::string::npos) << err.str();
    // Searching backwards from position 0 can match only at the very start, so the simulation's
    // summary must open the output. It also shows that the 30 frames given to play reach the
    // simulation.
    EXPECT_EQ(out.str().rfind("sim: 30 frames, ", 0), 0u) << out.str();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "shot.png")) << "no screenshot without a window";
}

TEST_F(SimCommandTest, RunsTheFramesAndPrintsASummary)
{
    CommandLine line =
        CommandLine::Parse({"sim", "--frames", "120", "--data-dir", (dataDir / "sim").string()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(line, out, err), 0);
    // 120 frames in 2.00 s is 60 frames a second, and 100 fixed steps in the same time is 0.02 s a
    // step. The text after the last comma is left unchecked.
    const std::string summary = "sim: 120 frames, 2.00 s of game time, 100 fixed steps, ";
    ASSERT_EQ(out.str().substr(0, summary.size()), summary);
    // The boot scene's pipeline: the database, then the game scene swapped in.
    for (const char* stage :
         {"\nsim: configuration database ready at frame ", "\nsim: game scene active at frame ",
          "\nsim: boot scene unloaded at frame ", "\nsim: loading completed in 0 s\n"})
        EXPECT_NE(out.str().find(stage), std::string::npos) << stage << " in\n" << out.str();
    EXPECT_EQ(out.str().find("loading failed"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "sim" / "analytics.jsonl"));
}

TEST_F(SimCommandTest, LoadsTheFirstLevelAndReportsTheGameState)
{
    CommandLine line =
        CommandLine::Parse({"sim", "--frames", "30", "--data-dir", (dataDir / "sim").string()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(line, out, err), 0);
    const std::string loaded = "\nsim: level 1 \"Slope\" loaded at frame ";
    const std::size_t at = out.str().find(loaded);
    ASSERT_NE(at, std::string::npos) << out.str();
    // The conversion starts right after the matched text and stops at the first character that is
    // no digit, so the frame must be positive but its exact number is free.
    EXPECT_GT(std::stoi(out.str().substr(at + loaded.size())), 0);
    EXPECT_NE(out.str().find("\nsim: game state Menu (1 changes)\n"), std::string::npos) << out.str();
}

TEST_F(SimCommandTest, ReportsTheWindowsShownInEachGameStateEntered)
{
    CommandLine line =
        CommandLine::Parse({"sim", "--frames", "90", "--data-dir", (dataDir / "sim").string()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(line, out, err), 0);
    const std::string report = "\nsim: windows in Menu: MenuUI\n";
    const std::size_t at = out.str().find(report);
    ASSERT_NE(at, std::string::npos) << out.str();
    // If the state line were missing, find would give npos, the largest value, and this comparison
    // would fail as well.
    EXPECT_LT(out.str().find("\nsim: game state Menu (1 changes)\n"), at) << "after the levels and states";
}

TEST_F(SimCommandTest, PlaysTheAskedRunsOnSlopeAndIsBackInTheSlingshotAfterEach)
{
    CommandLine line = CommandLine::Parse({"sim", "--runs", "3", "--data-dir", (dataDir / "sim").string()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(line, out, err), 0);
    // The captures are the run's number, its score, its coins and how it ended, in that order.
    const std::regex run(R"(sim: run (\d+): score (\d+), coins (\d+), (stopped|crashed|finish))");
    std::vector<std::smatch> runs;
    // The matches keep iterators into the searched text, so it needs a named string that lives as
    // long as they do; out.str() alone returns a temporary.
    const std::string text = out.str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), run); it != std::sregex_iterator(); ++it)
        runs.push_back(*it);
    ASSERT_EQ(runs.size(), 3u) << text;
    int coins = 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE(runs[i].str());
        // Runs are reported in order and numbered from 1, while the index starts at 0.
        EXPECT_EQ(std::stoi(runs[i][1]), static_cast<int>(i) + 1);
        // A full pull slides the vehicle off the flat top of the hill, where it comes to rest;
        // the settlement pays a coin per metre at the first income level.
        EXPECT_GT(std::stoi(runs[i][2]), 30);
        EXPECT_EQ(runs[i][3], runs[i][2]);
        EXPECT_EQ(runs[i][4], "stopped");
        // Summed to compare with the final balance: runs paying 40, 41 and 42 coins must leave
        // 123, with nothing lost or added between runs.
        coins += std::stoi(runs[i][3]);
    }
    EXPECT_NE(text.find("\nsim: game state Slingshot ("), std::string::npos) << text;
    // The comma after the number ends it, so a sum of 12 cannot match a balance of 123.
    EXPECT_NE(text.find("\nsim: currencies: _coins " + std::to_string(coins) + ", "), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nsim: level 1 \"Slope\" loaded at frame "), std::string::npos) << text;
}

TEST_F(SimCommandTest, BootsWithTheEconomyLoadedAndPrintsItsBalancesTracksAndCatalogues)
{
    CommandLine line =
        CommandLine::Parse({"sim", "--frames", "30", "--data-dir", (dataDir / "sim").string()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(line, out, err), 0);
    // A new player: no coins or gems, the tickets full at the remote maximum, tracks at their
    // defaults, the shipped catalogues with a fresh install's selections.
    for (const char* summary : {"\nsim: currencies: _coins 0, _hard 0, _diamonds 0, _sledpass 10/10\n",
                                "\nsim: upgrades: sling 1, sled 1, income 1, rocket 0\n",
                                "\nsim: catalogues: 5 skins (selected 28), 5 sleds (selected 0)\n"})
        EXPECT_NE(out.str().find(summary), std::string::npos) << summary << " in\n" << out.str();
}

}
}

namespace snowsling::app
{
namespace
{

// Four runs share one folder and their order matters: --dev turns the log on, a run without flags
// keeps it on, --no-dev turns it off, and another run without flags keeps it off.
TEST_F(SimCommandTest, TheDeveloperFlagIsStoredAndLeavesAGameplayLog)
{
    const std::string folder = (dataDir / "dev").string();
    // Runs the sim once and returns the log path it printed, or an empty string when it printed
    // none. The checks below use that result to tell whether the developer flag was on.
    auto run = [&](std::vector<std::string> flags) {
        engine::Debug::SetConsoleOutput(false); // each run ends by resetting the engine
        std::vector<std::string> args = {"sim", "--frames", "30", "--data-dir", folder};
        args.insert(args.end(), flags.begin(), flags.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSim(CommandLine::Parse(args), out, err), 0);
        const std::string prefix = "sim: gameplay log ";
        const std::size_t at = out.str().find(prefix);
        if (at == std::string::npos)
            return std::string();
        // The path's length is the line end less the start of the match and the 18 characters of
        // the prefix: a match at 100 with the line ending at 150 gives 32.
        return out.str().substr(at + prefix.size(), out.str().find('\n', at) - at - prefix.size());
    };

    const std::string logFile = run({"--dev"});
    ASSERT_FALSE(logFile.empty());
    EXPECT_EQ(std::filesystem::path(logFile).parent_path(), std::filesystem::path(folder) / "Logs");
    std::ifstream in(logFile);
    std::string header;
    std::string frameRate;
    // The first two lines are taken off here, so the text read later holds only what follows them.
    std::getline(in, header);
    std::getline(in, frameRate);
    EXPECT_TRUE(header.starts_with("--- Log session started at ") && header.ends_with(" ---")) << header;
    // The first ten characters are skipped and the rest must match exactly. A shorter line makes
    // substr throw, which also fails the test.
    EXPECT_EQ(frameRate.substr(10), " [Log] [Settings]: Set target frame rate to: 60") << frameRate;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[StartupTimer] 02. BeforeSceneLoad"), std::string::npos) << text;
    EXPECT_NE(text.find("[StartupTimer] 03. AfterSceneLoad"), std::string::npos) << text;
    std::ifstream analytics(std::filesystem::path(folder) / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find("\"loadingStarted\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"loadingCompleted\""), std::string::npos) << events;

    EXPECT_FALSE(run({}).empty()) << "the flag stays stored";
    // The off state has to be stored too, or the last run would write a log again.
    EXPECT_TRUE(run({"--no-dev"}).empty());
    EXPECT_TRUE(run({}).empty());
}

}
}
