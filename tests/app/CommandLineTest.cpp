#include "app/CommandLine.h"

#include <sstream>

#include <gtest/gtest.h>

#include "app/SimCommand.h"
#include "tests/support/EngineTest.h"

namespace snowsling::app
{
namespace
{

TEST(CommandLineTest, ParsesCommandsAndOptions)
{
    const CommandLine sim = CommandLine::Parse({"sim", "--frames", "600", "--data-dir", "/tmp/x", "--seed", "7"});
    EXPECT_TRUE(sim.error.empty()) << sim.error;
    EXPECT_EQ(sim.command, "sim");
    EXPECT_EQ(sim.frames, 600);
    EXPECT_EQ(sim.dataDir, "/tmp/x");
    EXPECT_EQ(sim.seed, 7u);

    EXPECT_EQ(CommandLine::Parse({}).command, "play");
    EXPECT_EQ(CommandLine::Parse({"--help"}).command, "help");
    EXPECT_EQ(CommandLine::Parse({"sim", "-h"}).command, "help");
}

TEST(CommandLineTest, RejectsBadInput)
{
    const std::vector<std::vector<std::string>> bad = {
        {"sim", "--frames", "ten"}, {"sim", "--frames", "-1"}, {"sim", "--frobnicate"}, {"fly"},
        {"sim", "--data-dir", ""},  {"sim", "--seed", "x"},    {"sim", "--frames"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(CommandLine::Parse(args).error.empty()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

class SimCommandTest : public engine::tests::EngineTest
{
};

TEST_F(SimCommandTest, RunsTheFramesAndPrintsASummary)
{
    CommandLine line = CommandLine::Parse({"sim", "--frames", "120", "--data-dir", (dataDir / "sim").string()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(line, out, err), 0);
    const std::string summary = "sim: 120 frames, 2.00 s of game time, 100 fixed steps, 1 objects, data folder " +
                                (dataDir / "sim").string() + "\n";
    // The kit is set up before the first frame and raises its signal in it; the database scene
    // loaded in that frame initialises in the next.
    const std::string database = "sim: configuration database ready at frame 2: ";
    ASSERT_EQ(out.str().substr(0, summary.size()), summary);
    EXPECT_EQ(out.str().substr(summary.size(), database.size()), database);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "sim" / "analytics.jsonl"));
}

}
}
