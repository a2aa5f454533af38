/*
 * Pins that a list of timers survives being saved to a binary file and read back, and that
 * failures are logged and reported through the return value. The tests work on real files in the
 * save folder, and a log recorder made just before the failing call counts its messages.
 */
#include "foundation/saves/BinaryLegacy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "foundation/saves/Nrbf.h"
#include "foundation/saves/SaveFiles.h"
#include "foundation/timers/Timer.h"
#include "tests/support/game/GameTest.h"
#include "tests/support/saves/NrbfTimerSamples.h"

namespace snowsling
{
namespace
{

using tests::ChestRecord;
using tests::ExpectSameRecord;
using tests::SeveralTimers;
using Bytes = std::vector<std::uint8_t>;

class BinaryLegacyTest : public snowsling::tests::GameTest
{
};

// Includes empty entries: a missing record becomes a null timer and has to come back as null at
// the same index.
TEST_F(BinaryLegacyTest, SeveralTimersRoundTripThroughTheFile)
{
    TimerList timers;
    for (const std::optional<NrbfTimerRecord>& record : SeveralTimers())
        timers.push_back(record ? std::make_shared<Timer>(*record) : nullptr);

    ASSERT_TRUE(BinaryLegacy::Save(timers, "round_trip"));
    EXPECT_TRUE(BinaryLegacy::IsSaveExists("round_trip"));
    // The save name turns into a file name by adding ".dat".
    EXPECT_TRUE(engine::Files::Exists(SaveFiles::Folder() / "round_trip.dat"));

    const std::optional<TimerList> loaded = BinaryLegacy::Load<TimerList>("round_trip");
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(timers.size(), loaded->size());
    for (std::size_t i = 0; i < timers.size(); ++i)
    {
        // Compared before the records, so that neither side is dereferenced when just one of them
        // is null.
        ASSERT_EQ(timers[i] == nullptr, (*loaded)[i] == nullptr) << i;
        if (timers[i] != nullptr)
            ExpectSameRecord(timers[i]->ToRecord(), (*loaded)[i]->ToRecord());
    }

    BinaryLegacy::Delete("round_trip");
    EXPECT_FALSE(BinaryLegacy::IsSaveExists("round_trip"));
    // Deleting a save that is already gone has to pass quietly.
    BinaryLegacy::Delete("round_trip");
}

// A damaged file gives an empty result and one warning, and is not deleted. A file that was never
// saved counts as a failed load too.
TEST_F(BinaryLegacyTest, ACutFileIsALoggedFailureAndStaysOnDisk)
{
    const Bytes stream = Nrbf::WriteTimers({ChestRecord()});
    ASSERT_TRUE(SaveFiles::EnsureFolder());
    const auto file = SaveFiles::Folder() / "cut.dat";
    // Half of a valid stream, so reading starts well and then runs out of bytes.
    ASSERT_TRUE(engine::Files::WriteBytes(file, std::span(stream).first(stream.size() / 2)));

    engine::LogRecorder log;
    EXPECT_FALSE(BinaryLegacy::Load<TimerList>("cut").has_value());
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ(engine::LogType::Warning, log.messages[0].type);
    // A result of 0 from rfind with position 0 means that the text starts with the given prefix;
    // the rest of the message is left open.
    EXPECT_EQ(0u, log.messages[0].text.rfind("Load failed. Error: the stream ends inside", 0))
        << log.messages[0].text;
    EXPECT_TRUE(engine::Files::Exists(file));

    // Without this the warning of the cut file would be counted again.
    log.Clear();
    EXPECT_FALSE(BinaryLegacy::Load<TimerList>("never_saved").has_value());
    EXPECT_EQ(1u, log.Count(engine::LogType::Warning));
}

// The fault strikes at the rename, the step that would put the new content in place of the old.
TEST_F(BinaryLegacyTest, AFailedWriteIsLoggedAndKeepsThePreviousFile)
{
    const TimerList first{std::make_shared<Timer>(ChestRecord())};
    ASSERT_TRUE(BinaryLegacy::Save(first, "kept"));

    engine::Files::SetWriteFaultForTests(
        [](engine::WriteStep step) { return step == engine::WriteStep::Rename; });
    engine::LogRecorder log;
    // Saves an empty list on purpose: had it replaced the file, the load below would find 0 timers
    // instead of 1.
    EXPECT_FALSE(BinaryLegacy::Save(TimerList{}, "kept"));
    ASSERT_EQ(1u, log.Count(engine::LogType::Error));
    EXPECT_EQ(0u, log.messages[0].text.rfind("Save failed. Error: ", 0));

    // An empty function takes the fault away again.
    engine::Files::SetWriteFaultForTests({});
    const std::optional<TimerList> loaded = BinaryLegacy::Load<TimerList>("kept");
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(1u, loaded->size());
    EXPECT_EQ("chest", loaded->front()->key());
}

}
}
