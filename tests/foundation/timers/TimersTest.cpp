/*
 * Follows timers through the manager that ticks, saves and loads them, including across simulated
 * restarts of the game. The first use of a timer by key creates the manager, which reads the save
 * file; later ticks raise completions, and pausing or quitting the application writes the file.
 * Time comes from a clock the fixture controls, so tests can move it between sessions or in the
 * middle of one. Anything a session should find on disk must be written before its first access to
 * the manager.
 */
#include "foundation/timers/TimersManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "foundation/saves/SaveFiles.h"
#include "foundation/timers/Timer.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

class TimersTest : public tests::GameTest
{
protected:
    /// A new run of the game: every process-wide state is reset, the clock and the data folder stay.
    void NewSession()
    {
        // Has to come first: it also resets the clock, the console setting and the data path,
        // which the following lines put back.
        engine::ResetAllStatics();
        engine::Clock::Set(&clock);
        engine::Time::MarkStartup();
        engine::Debug::SetConsoleOutput(false);
        engine::Application::SetPersistentDataPath(dataDir);
    }

    /// Seconds of frames at 4 frames per second: exact in binary, so ticks fall on whole seconds.
    void Seconds(int seconds) { Frames(seconds * 4, 0.25f); }

    // The file name is written out instead of built from SAVE_NAME, so a change of that constant
    // makes these checks fail.
    bool SaveFileExists() const { return engine::Files::Exists(SaveFiles::Folder() / "game_data_01.dat"); }
};

// Plays three sessions: one saves at pause, one loads after the timer has run out and raises the
// completion once, and one finds the completion mark and stays silent.
TEST_F(TimersTest, ATimerSavedAtPauseCompletesAtTheFirstTickAfterLoadingLate)
{
    engine::LogRecorder log;
    Timer::Start("chest", 60.0f);
    Timer::Start("paused", 100.0f)->Pause(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "[Timers Manager]: Create Instance"));
    ASSERT_NE(nullptr, engine::GameObject::Find("timers_manager"));

    engine::Application::NotifyPause(false);
    EXPECT_FALSE(SaveFileExists()) << "resuming does not save";
    engine::Application::NotifyPause(true);
    EXPECT_TRUE(SaveFileExists());

    NewSession();
    // The chest had 60 s left, so after 90 s away it stands at -30 s.
    clock.AdvanceSeconds(90.0);
    engine::Time::SetTimeScale(0.0f); // the tick runs on real time

    // Creates the manager of the new session and with it loads the file. The one second until the
    // first tick counts from here.
    const std::shared_ptr<Timer> chest = Timer::TryGet("chest");
    ASSERT_NE(nullptr, chest);
    EXPECT_NEAR(-30.0f, chest->SecondsRemaining(), 1e-3f);
    EXPECT_FALSE(Timer::TryGet("paused")->IsPaused()) << "pausing is not kept across runs";
    std::vector<float> completions;
    engine::Connection completed =
        chest->OnCompleted.Connect([&](float remaining) { completions.push_back(remaining); });

    // Three frames of 0.25 s make 0.75 s, too early for the tick; the fourth completes the second.
    // The clock moves along with the frames, hence -31 instead of -30 in the notice.
    Frames(3, 0.25f);
    EXPECT_TRUE(completions.empty())
        << "the first tick after loading comes one second after the manager was made";
    Frames(1, 0.25f);
    ASSERT_EQ(1u, completions.size());
    EXPECT_NEAR(-31.0f, completions[0], 1e-3f);
    Seconds(3);
    EXPECT_EQ(1u, completions.size());

    // Quitting saves the completion mark and takes the manager away for good.
    engine::Application::Shutdown();
    EXPECT_EQ(nullptr, engine::GameObject::Find("timers_manager"));
    engine::LogRecorder afterQuit;
    // After quitting, a lookup logs an error and returns null instead of making a new manager.
    EXPECT_EQ(nullptr, Timer::TryGet("chest"));
    EXPECT_EQ(1u, afterQuit.Count(engine::LogType::Error));

    NewSession();
    const std::shared_ptr<Timer> again = Timer::TryGet("chest");
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->IsCompletionRaised());
    int raisedAgain = 0;
    engine::Connection second = again->OnCompleted.Connect([&](float) { ++raisedAgain; });
    Seconds(2);
    // Having run out and having raised the completion are separate states; a loaded timer that has
    // both must not raise it again.
    EXPECT_TRUE(again->IsCompleted());
    EXPECT_EQ(0, raisedAgain);
}

// While a timer is paused its end date moves along with the clock: after 10 s it still lies about
// 60 s ahead, though the timer was started with 60 s.
TEST_F(TimersTest, APausedTimerKeepsItsRemainingTime)
{
    const std::shared_ptr<Timer> timer = Timer::Start("p", 60.0f);
    timer->Pause(true);
    Seconds(10);
    EXPECT_EQ(60.0f, timer->SecondsRemaining());
    EXPECT_NEAR(60.0, (timer->TargetDateTime() - engine::DateTime::Now()).TotalSeconds(), 1.0);

    timer->Pause(false);
    Seconds(1);
    EXPECT_NEAR(59.0f, timer->SecondsRemaining(), 1.0f);
}

// Start takes over a key that is in use, and the old timer simply drops out. Its listeners stay
// connected but must hear nothing, even past the 2 s at which it would have ended.
TEST_F(TimersTest, StartReplacesATimerWithoutCallingTheOldListeners)
{
    const std::shared_ptr<Timer> old = Timer::Start("k", 2.0f);
    int oldCalls = 0;
    engine::Connection updated = old->OnUpdated.Connect([&](float) { ++oldCalls; });
    engine::Connection completed = old->OnCompleted.Connect([&](float) { ++oldCalls; });

    const std::shared_ptr<Timer> replacement = Timer::Start("k", 20.0f);
    EXPECT_EQ(replacement, Timer::TryGet("k"));
    EXPECT_EQ(1u, TimersManager::Instance()->timers().size());

    Seconds(5);
    EXPECT_EQ(0, oldCalls);
    EXPECT_FALSE(replacement->IsCompleted());
    EXPECT_NEAR(15.0f, replacement->SecondsRemaining(), 1.0f);

    engine::LogRecorder log;
    // Unlike Start, Add refuses a key that is taken and logs an error.
    EXPECT_FALSE(TimersManager::Add(std::make_shared<Timer>("k", 1.0f)));
    EXPECT_EQ(1u, log.Count(engine::LogType::Error));
}

// Replacing a timer changes the manager's collection in the middle of its tick. The tick has to
// notice that "second" is no longer the timer it set out with, and complete neither the old one
// nor its replacement.
TEST_F(TimersTest, ATimerReplacedByAListenerDuringATickIsNotCompleted)
{
    const std::shared_ptr<Timer> first = Timer::Start("first", 1.0f);
    const std::shared_ptr<Timer> old = Timer::Start("second", 1.0f);
    int oldCompletions = 0;
    engine::Connection oldCompleted = old->OnCompleted.Connect([&](float) { ++oldCompletions; });
    // Both run out at the same tick; the first one's listener starts "second" anew.
    engine::Connection restart = first->OnCompleted.Connect([](float) { Timer::Start("second", 10.0f); });

    Seconds(2);
    EXPECT_TRUE(first->IsCompletionRaised());
    EXPECT_EQ(0, oldCompletions);
    EXPECT_FALSE(old->IsCompletionRaised());
    const std::shared_ptr<Timer> replacement = Timer::TryGet("second");
    // The test still holds the old timer, so the new one cannot have been given the same address.
    ASSERT_NE(old, replacement);
    EXPECT_FALSE(replacement->IsCompletionRaised());
}

// Remaining time is measured against the clock, not summed up from frames. Moving the clock on by
// 15 minutes leaves about 600 - 2 - 900 = -302 s, and the next tick completes the timer once.
TEST_F(TimersTest, TimersFollowTheDeviceClock)
{
    const std::shared_ptr<Timer> timer = Timer::Start("clock", 600.0f);
    int completions = 0;
    engine::Connection completed = timer->OnCompleted.Connect([&](float) { ++completions; });
    Seconds(2);
    EXPECT_EQ(0, completions);

    clock.SetUtcNow(clock.UtcNow().AddMinutes(15)); // the user moves the device time on
    Seconds(1);
    EXPECT_EQ(1, completions);
    EXPECT_LT(timer->SecondsRemaining(), -290.0f);
}

TEST_F(TimersTest, ABadSaveFileKeepsWhatCouldBeRead)
{
    // A readable file with a key saved twice: the timers before the duplicate stay.
    const TimerList saved{std::make_shared<Timer>("a", 10.0f), std::make_shared<Timer>("b", 10.0f),
                          std::make_shared<Timer>("a", 10.0f), std::make_shared<Timer>("c", 10.0f)};
    // Written straight to disk while no manager exists, so the call to Instance() below is what
    // loads it.
    ASSERT_TRUE(BinaryLegacy::Save(saved, TimersManager::SAVE_NAME));
    engine::LogRecorder log;
    ASSERT_NE(nullptr, TimersManager::Instance());
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "[Timers Manager]: a timer with the key \"a\" is saved twice"));
    // Reading stops at the second "a": "a" and "b" are kept, and "c" behind it is lost.
    ASSERT_EQ(2u, TimersManager::Instance()->timers().size());
    EXPECT_EQ(nullptr, Timer::TryGet("c"));

    // A file that cannot be read: no timers, and the file stays until the next save.
    NewSession();
    ASSERT_TRUE(engine::Files::WriteText(SaveFiles::Folder() / "game_data_01.dat", "not a stream"));
    engine::LogRecorder again;
    EXPECT_EQ(nullptr, Timer::TryGet("a"));
    // The unreadable content is reported once, as a warning, and the manager starts with an empty
    // list.
    EXPECT_EQ(1u, again.Count(engine::LogType::Warning));
    EXPECT_TRUE(TimersManager::Instance()->timers().empty());
    EXPECT_TRUE(SaveFileExists());

    // A timer ending on the last representable day would step past it when paused: refused.
    NewSession();
    // The end date is the largest one there is, so moving it on by any amount would leave the
    // valid range.
    NrbfTimerRecord edge{"edge", engine::DateTime::Now(), 10.0f, engine::DateTime::MaxValue, false, true};
    ASSERT_TRUE(BinaryLegacy::Save(TimerList{std::make_shared<Timer>(edge)}, TimersManager::SAVE_NAME));
    engine::LogRecorder edgeLog;
    EXPECT_EQ(nullptr, Timer::TryGet("edge"));
    EXPECT_TRUE(edgeLog.Contains(engine::LogType::Error,
                                 "[Timers Manager]: the saved timer \"edge\" has dates out of range"));
    // Lets the manager tick with the timer refused; had it been kept, the first tick would have to
    // move its date past the maximum.
    Seconds(2);
}

}
}
