/*
 * Drives tween sequences through frames of fixed length and checks where the animated value stands
 * and which callbacks ran, in what order and in which frame. Each test builds a timeline, steps
 * it, then compares the shared value and log with results worked out by hand. Steps are mostly
 * binary fractions such as 0.25 and 0.5, so boundaries are hit exactly and many values can be
 * compared with plain equality. Changing a step length or a duration shifts the expected frame
 * numbers.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine
{
namespace
{

class SequenceTest : public tests::TweenFixture
{
protected:
    // Returns a callback that logs the name with the frame in which it runs, not the one in which
    // it was made: "half" run two frames after frameBase gives "half@2". It holds this, so it must
    // not outlive the fixture.
    std::function<void()> Mark(std::string name)
    {
        return [this, name] { log.push_back(name + "@" + std::to_string(Time::frameCount() - frameBase)); };
    }

    /// Starts a case of a table: empty log, value 0, frames in Mark counted from here.
    void NewCase()
    {
        log.clear();
        value = 0.0f;
        frameBase = Time::frameCount();
    }

    std::vector<std::string> log;
    // Stays 0 in tests that never call NewCase, so their expected numbers rely on the frame count
    // being 0 when the test begins.
    int frameBase = 0;
};

TEST_F(SequenceTest, CallbacksFireInTheFrameThatReachesTheirTimeOncePerCycle)
{
    Sequence s = Tween::Sequence();
    // A cycle lasts 1 s, or four frames; the callback inserted at 0.75 s lies inside it and adds
    // no length. The second "zero" is due in frame 5, not in frame 4 where the first cycle ends.
    s.InsertCallback(0.0f, Mark("zero"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("half"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("end"))
        .InsertCallback(0.75f, Mark("late"))
        .SetLoops(2)
        .OnComplete(Mark("done"));
    Frames(8, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "half@2", "late@3", "end@4", "zero@5", "half@6",
                                             "late@7", "end@8", "done@8"}));
}

TEST_F(SequenceTest, OneLongFrameFiresEverythingItCrossesInTimeOrder)
{
    float seen = -1.0f;
    Sequence s = Tween::Sequence();
    s.Append(FloatTween(1.0f, 1.0f))
        .AppendCallback([&] {
            seen = value;
            log.push_back("a");
        })
        .Append(FloatTween(3.0f, 1.0f))
        .AppendCallback([&] { log.push_back("b"); });
    // Raises the cap on frame time so that the 5 s step arrives whole and passes the entire 2 s
    // timeline at once.
    Time::SetMaximumDeltaTime(10.0f);
    Frames(1, 5.0f);
    EXPECT_EQ(seen, 1.0f); // the first tween had finished when the callback ran
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AppendJoinInsertAndPrependPlaceItems)
{
    float a = 0.0f;
    float b = 0.0f;
    Sequence s = Tween::Sequence();
    // Before the prepend the items span 0 to 1 s, 0 to 0.5 s and 1.5 to 2 s. Prepending 1 s shifts
    // them all, to 1 to 2 s, 1 to 1.5 s and 2.5 to 3 s, hence the duration of 3 s.
    s.Append(FloatTween(1.0f, 1.0f))
        .Join(Tween::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(
            1.5f,
            Tween::To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(1.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Frames(4, 0.5f); // 2 s
    EXPECT_NEAR(value, 1.0f, 1e-6f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    Frames(1, 0.5f);
    EXPECT_NEAR(b, 0.0f, 1e-6f); // starts at 2.5 s
    Frames(1, 0.5f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, EachItemStartsFromTheValueItFindsAndRestartLoopsRewind)
{
    std::vector<float> seen;
    Sequence s = Tween::Sequence();
    s.Append(FloatTween(2.0f, 1.0f)).Append(FloatTween(0.0f, 1.0f)).SetLoops(2).OnUpdate([&] {
        seen.push_back(value);
    });
    // Set after building but before the first frame: the first tween must start from 1, not from
    // the 0 present when it was created, so halfway to 2 it reads 1.5. The second cycle reads 1.5
    // again because the loop rewinds to 1; starting from the leftover 0 would read 1.0.
    value = 1.0f;
    Frames(8, 0.5f);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 2.0f, 1.0f, 0.0f, 1.5f, 2.0f, 1.0f, 0.0f}));
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards)
{
    Sequence s = Tween::Sequence();
    s.Append(FloatTween(1.0f, 1.0f)).Append(FloatTween(3.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // At 2.5 s the 2 s timeline is 0.5 s into its way back, which is position 1.5 s, halfway
    // between 1 and 3.
    Frames(5, 0.5f);
    EXPECT_NEAR(value, 2.0f, 1e-6f);
    Frames(3, 0.5f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(SequenceTest, NestedSequencesAndUnscaledTime)
{
    Sequence inner = Tween::Sequence();
    inner.Append(FloatTween(1.0f, 0.5f)).AppendCallback(Mark("inner"));
    Sequence outer = Tween::Sequence();
    // Only the outer sequence is set to unscaled time. With the time scale at 0, the nested one
    // can advance only through its parent, reaching its end at 1 s, in frame 4, with its callback
    // ahead of the parent's.
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Mark("outer")).SetUpdate(true);
    EXPECT_TRUE(inner.IsNested());
    Time::SetTimeScale(0.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner@4", "outer@4"}));
}

TEST_F(SequenceTest, KillFromACallbackStopsTheRestAndCompleteSkipsCallbacksUnlessAsked)
{
    Sequence s = Tween::Sequence();
    // Both callbacks sit at time 0, so the kill has to stop the second one within the same frame,
    // and the tween after it must not move the value.
    s.AppendCallback([&] {
         log.push_back("first");
         s.Kill();
     })
        .AppendCallback(Mark("never"))
        .Append(FloatTween(1.0f, 1.0f));
    Frames(2, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(value, 0.0f);

    log.clear();
    // No frame runs in this loop, so every entry carries frame 2 from the steps above. The
    // sequences are completed before their first update, and OnComplete runs in both passes; only
    // the callback on the timeline depends on the choice.
    for (bool withCallbacks : {false, true})
    {
        value = 0.0f;
        Sequence c = Tween::Sequence();
        c.Append(FloatTween(5.0f, 1.0f)).AppendCallback(Mark("inside")).OnComplete(Mark("complete"));
        if (withCallbacks)
            c.Complete();
        else
            c.CompleteWithoutCallbacks();
        EXPECT_EQ(value, 5.0f);
        EXPECT_FALSE(c.IsActive());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"complete@2", "inside@2", "complete@2"}));
}

TEST_F(SequenceTest, CompleteBringsARunningSequenceToItsEndWithItsPendingStepsTakingEffect)
{
    // The shape of the level-up presentation: steps after waits, completed by the next level-up.
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*finish)(Sequence&);
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"Complete",
         [](Sequence& s) { s.Complete(); },
         {"preApply", "show", "moved", "menu", "done", "kill"}},
        {"Kill(true)",
         [](Sequence& s) { s.Kill(true); },
         {"preApply", "show", "moved", "menu", "done", "kill"}},
        {"CompleteWithoutCallbacks",
         [](Sequence& s) { s.CompleteWithoutCallbacks(); },
         {"preApply", "done", "kill"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NewCase();
        auto note = [this](const char* name) { return [this, name] { log.push_back(name); }; };
        Sequence s = Tween::Sequence();
        s.AppendInterval(0.25f)
            .AppendCallback(note("preApply"))
            .AppendInterval(1.0f)
            .AppendCallback(note("show"))
            .Append(FloatTween(1.0f, 2.0f).OnComplete(note("moved")))
            .AppendCallback(note("menu"))
            .OnComplete(note("done"))
            .OnKill(note("kill"));
        // Stops at 0.5 s, past "preApply" at 0.25 s but before "show" at 1.25 s, so the finishing
        // call has to deal with everything from "show" on. Without callbacks, the inner tween's
        // own "moved" is dropped too, while the sequence's "done" and "kill" still run.
        Frames(1, 0.5f);
        c.finish(s);
        EXPECT_EQ(value, 1.0f); // every item at its end
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(SequenceTest, ASequencePlayedBackwardsRunsItsTimelineFromTheEnd)
{
    std::vector<float> seen;
    Sequence s = Tween::Sequence();
    s.Append(FloatTween(1.0f, 1.0f))
        .AppendCallback(Mark("middle"))
        .Append(FloatTween(3.0f, 1.0f))
        .AppendCallback(Mark("end"))
        .InsertCallback(0.0f, Mark("zero"))
        .OnUpdate([&] { seen.push_back(value); })
        .OnComplete(Mark("complete"))
        .OnRewind(Mark("rewind"))
        .OnKill(Mark("kill"));
    s.PlayBackwards(); // never played: every item is placed at its end, silently
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(log.empty());
    Frames(4, 0.5f);
    // Going back from 2 s, the frames land on 1.5, 1, 0.5 and 0 s. The second tween runs from 3
    // back to 1, the value the first one ends on, so its halfway point is 2. Reaching the start
    // reports a rewind, and "complete" is never logged.
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 1.0f, 0.5f, 0.0f}));
    // The mirror of a forward play: each callback once, as the timeline crosses it going back.
    EXPECT_EQ(log, (std::vector<std::string>{"end@1", "middle@2", "zero@4", "rewind@4", "kill@4"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ALoopedSequencePlayedBackwardsGoesBackThroughEveryCycle)
{
    struct Case
    {
        LoopType type;
        // The value at the end of both cycles, where PlayBackwards places it: 1 after a restart
        // loop, 0 after a yoyo loop has returned.
        float atEnd;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        // At exactly 1 s it leaves the second cycle by its start and enters the first at its end.
        {LoopType::Restart, 1.0f, {"end@1", "zero@2", "end@2", "zero@4", "rewind@4"}},
        // The second cycle is the first mirrored: going back retraces the forward play.
        {LoopType::Yoyo, 0.0f, {"zero@1", "end@2", "zero@4", "rewind@4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        NewCase();
        std::vector<float> seen;
        Sequence s = Tween::Sequence();
        s.Append(FloatTween(1.0f, 1.0f))
            .AppendCallback(Mark("end"))
            .InsertCallback(0.0f, Mark("zero"))
            .SetLoops(2, c.type)
            .OnUpdate([&] { seen.push_back(value); })
            .OnRewind(Mark("rewind"));
        s.PlayBackwards();
        EXPECT_EQ(value, c.atEnd);
        Frames(4, 0.5f);
        // The same for both loop types: a restart loop goes 1 to 0 twice, and its frame at exactly
        // 1 s shows the first cycle's end, while a yoyo loop goes 0 to 1 to 0.
        EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, ASequenceTurnedAroundGoesBackThroughWhatItPlayed)
{
    Sequence s = Tween::Sequence();
    s.Append(FloatTween(1.0f, 1.0f))
        .AppendCallback(Mark("middle"))
        .Append(FloatTween(3.0f, 1.0f))
        .SetAutoKill(false)
        .OnRewind(Mark("rewind"));
    Frames(3, 0.5f); // 1.5 s
    EXPECT_NEAR(value, 2.0f, 1e-6f);
    s.PlayBackwards();
    Frames(1, 0.5f);
    EXPECT_NEAR(value, 1.0f, 1e-6f);
    Frames(2, 0.5f);
    EXPECT_EQ(value, 0.0f);
    // "middle" sits at 1 s and runs once each way: in frame 2 going forward, and in frame 4, when
    // the way back from 1.5 s lands on it.
    EXPECT_EQ(log, (std::vector<std::string>{"middle@2", "middle@4", "rewind@6"}));
    EXPECT_TRUE(s.IsActive());
    s.PlayForward();
    Frames(4, 0.5f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, StartedOrNestedTweensCannotBeAddedAgain)
{
    Tweener started = FloatTween(1.0f, 1.0f);
    // One short frame is enough to count as started, after which Append leaves the tween out.
    Frames(1, 0.1f);
    Sequence s = Tween::Sequence();
    s.Append(started);
    EXPECT_FALSE(started.IsNested());
    Tweener fresh = FloatTween(1.0f, 1.0f);
    s.Append(fresh);
    Sequence other = Tween::Sequence();
    other.Append(fresh);
    // The refused tween adds no length, so the second sequence stays empty.
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    fresh.Kill(); // controlled through its sequence
    EXPECT_TRUE(fresh.IsActive());
    s.Kill();
    EXPECT_FALSE(fresh.IsActive());
}

}
}
