/*
 * Drives tweens frame by frame and checks the values they write, the callbacks they fire and the
 * state their handles report. A case builds a tween, steps it with Frames(count, seconds) and
 * compares the result with hand-worked numbers; FloatTween reads its start from the fixture's
 * `value` and writes back to it, so `value` has to be set before the tween starts. Callbacks and
 * setters often capture locals by reference, so such a tween must not run again once those locals
 * are gone. ReferenceTween recomputes the timing and easing independently, and one case compares
 * it with the engine bit for bit over many timings and eases.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Virtual.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine
{
namespace
{

using TweenTest = tests::TweenFixture;

TEST_F(TweenTest, ReachesItsEndValueExactlyAtItsDurationAndCompletesOnce)
{
    // Linear from 0.1 to 0.7 gives 0.1 + 0.6 * 0.5 = 0.4 after five frames. The last frame is
    // compared with EXPECT_EQ because the end value must be hit exactly, not approached by
    // interpolation.
    int completed = 0;
    int updates = 0;
    value = 0.1f;
    Tweener tween = FloatTween(0.7f, 1.0f).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });

    Frames(5, 0.1f);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
    EXPECT_TRUE(tween.IsPlaying());
    Frames(4, 0.1f);
    EXPECT_EQ(completed, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completed, 1);
    // The completing frame counts as an update too, so ten frames give ten updates.
    EXPECT_EQ(updates, 10);
    EXPECT_FALSE(tween.IsActive());
    Frames(3, 0.1f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RoundingOfFloatFrameTimesDoesNotDelayTheEnd)
{
    // 50 frames of 0.02f sum to slightly less than 1 s.
    int completed = 0;
    // The shortfall is about 2e-8 s. Without a tolerance near the end, the tween would still be
    // running here and need a 51st frame.
    FloatTween(1.0f, 1.0f).OnComplete([&] { ++completed; });
    Frames(50, 0.02f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ATweenCreatedDuringAFrameFirstMovesInTheNextFrame)
{
    // Declared before the delayed call because the callback assigns to it by reference in the
    // middle of a frame. The new tween must not receive that frame's 0.25 s: `value` stays 0
    // first, then reads 0.25 rather than 0.5.
    Tweener inner;
    Tween::DelayedCall(0.0f, TweenTime::Real, [&] { inner = FloatTween(1.0f, 1.0f); });
    Frames(1, 0.25f);
    ASSERT_TRUE(inner.IsActive());
    EXPECT_EQ(value, 0.0f);
    Frames(1, 0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds)
{
    int started = 0;
    FloatTween(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++started; });
    Frames(1, 0.25f);
    value = 6.0f; // changed during the delay: the tween starts from here
    // This frame ends the delay exactly, so the tween starts at progress 0: OnStart fires and the
    // value read is the 6 set above, which is written back unchanged.
    Frames(1, 0.25f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(value, 6.0f);
    // Half the duration after the start: 6 + (10 - 6) * 0.5 = 8. A start value read at creation
    // would have been 0 and given 5.
    Frames(2, 0.25f);
    EXPECT_NEAR(value, 8.0f, 1e-5f);
    Frames(2, 0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, LoopTypesShapeTheLaterCycles)
{
    struct Case
    {
        LoopType type;
        float atOneAndHalf;
        float atEnd;
    };
    // At 1.5 s each tween is halfway through its second cycle. Restart repeats 0 to 1, Yoyo runs 1
    // to 0, so both read 0.5; Incremental adds one full range and reads 1.5. The ends tell the
    // first two apart: 1, 0 and 2.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 1.0f},
        {LoopType::Yoyo, 0.5f, 0.0f},
        {LoopType::Incremental, 1.5f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The previous case left its end value here, and the next tween would take that as its
        // start.
        value = 0.0f;
        int steps = 0;
        Tweener tween = FloatTween(1.0f, 1.0f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
        Frames(3, 0.5f);
        EXPECT_NEAR(value, c.atOneAndHalf, 1e-5f);
        Frames(1, 0.5f);
        EXPECT_EQ(value, c.atEnd);
        // The final cycle reports a step as well as the completion, so two loops give two steps.
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled)
{
    Tweener tween = FloatTween(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Frames(43, 0.25f); // 10.75 s: the eleventh cycle, forward again
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    // The cycle index is 10, an even one, so Yoyo is not mirrored and 0.75 s into the cycle reads
    // 0.75.
    EXPECT_EQ(tween.CompletedLoops(), 10);
    tween.Complete();
    EXPECT_TRUE(tween.IsActive()); // endless loops cannot complete
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RelativeAndFromForms)
{
    value = 5.0f;
    // The end value becomes an offset from the start: 5 + 3 = 8.
    FloatTween(3.0f, 1.0f).SetRelative();
    Frames(2, 0.5f);
    EXPECT_EQ(value, 8.0f);

    value = 5.0f;
    // From makes the argument the start and the current value the end, so this runs 1 to 5 and
    // passes 3 halfway.
    FloatTween(1.0f, 1.0f).From();
    EXPECT_EQ(value, 1.0f); // applied at once
    Frames(1, 0.5f);
    EXPECT_NEAR(value, 3.0f, 1e-5f);
    Frames(1, 0.5f);
    EXPECT_EQ(value, 5.0f);

    value = 5.0f;
    // With true the start is an offset from the current value: 5 + 2 = 7, running back down to 5.
    FloatTween(2.0f, 1.0f).From(true);
    EXPECT_EQ(value, 7.0f);
    Frames(2, 0.5f);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped)
{
    float scaled = 0.0f;
    float unscaled = 0.0f;
    float real = 0.0f;
    Tween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    Tween::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetUpdate(true);
    Tween::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetUpdate(TweenTime::Real);
    // From here the four frames add 1 s to the unscaled and real clocks and nothing to the scaled
    // one. Only start and end values are compared, so the default ease does not matter.
    Time::SetTimeScale(0.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItStandsAndCompleteJumpsToTheEnd)
{
    std::vector<std::string> log;
    Tweener killed = FloatTween(1.0f, 1.0f).OnComplete([&] { log.push_back("killed:complete"); }).OnKill([&] {
        log.push_back("killed:kill");
    });
    Frames(2, 0.25f);
    killed.Kill();
    // A second Kill on an ended tween must do nothing: the log below holds a single kill entry and
    // no completion.
    killed.Kill();
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    EXPECT_EQ(log, (std::vector<std::string>{"killed:kill"}));

    log.clear();
    float other = 0.0f;
    Tweener completed = Tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 4.0f, 1.0f)
                            .OnComplete([&] { log.push_back("complete"); })
                            .OnKill([&] { log.push_back("kill"); });
    // No frame has run yet, so the jump to 4 has to come from the call itself, with OnComplete
    // ahead of OnKill.
    completed.Kill(true);
    EXPECT_EQ(other, 4.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(completed.IsActive());
}

TEST_F(TweenTest, KillingAndCompletingFromItsOwnCallbacksIsSafe)
{
    // Each handle is declared first and assigned afterwards, so that the callback, which captures
    // it by reference, acts on the finished handle and not on an empty one.
    Tweener self;
    int updates = 0;
    self = FloatTween(1.0f, 1.0f).OnUpdate([&] {
        if (++updates == 2)
            self.Kill();
    });
    int completes = 0;
    Tweener second;
    second = Tween::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f)
                 .OnUpdate([&] { second.Complete(); })
                 .OnComplete([&] { ++completes; });
    Frames(4, 0.1f);
    // The kill in the second update holds for the remaining two frames, and completing from within
    // an update still reports completion just once.
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, KillingEveryTweenWithCompleteFromAnUpdateCompletesTheUpdatingOneToo)
{
    for (const bool byTarget : {false, true})
    {
        SCOPED_TRACE(byTarget ? "Kill(target, true)" : "KillAll(true)");
        GameObject& object = GameObject::Create("Moved");
        Transform& t = object.transform();
        std::vector<std::string> log;
        // Completing a tween can run OnUpdate again, so the flag is set before the kill call to
        // keep the callback from entering itself without end.
        bool killed = false;
        Tween::LocalMoveX(t, 5.0f, 1.0f)
            .OnUpdate([&] {
                if (killed)
                    return;
                killed = true;
                if (byTarget)
                    Tween::Kill(t, true);
                else
                    Tween::KillAll(true);
            })
            .OnComplete([&] { log.push_back("complete"); })
            .OnKill([&] { log.push_back("kill"); });
        Frames(1, 0.1f);
        EXPECT_EQ(t.localPosition().x, 5.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
        // Nothing may survive the pass: the callbacks refer to `log` and `killed`, which end with
        // this loop body.
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, NoAutoKillKeepsACompletedTweenForRestart)
{
    Tweener tween = FloatTween(1.0f, 1.0f).SetAutoKill(false);
    Frames(2, 0.5f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    // Restart writes the start value at once, which is why 0 is expected before another frame
    // runs.
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    Frames(1, 0.5f);
    EXPECT_NEAR(value, 0.5f, 1e-6f);
}

TEST_F(TweenTest, ATweenLinkedToADestroyedObjectStopsWithoutCallbacks)
{
    GameObject& object = GameObject::Create("Moved");
    int callbacks = 0;
    Tweener tween = Tween::LocalMove(object.transform(), Vector3(10.0f, 0.0f, 0.0f), 1.0f)
                        .SetEase(Ease::Linear)
                        .OnKill([&] { ++callbacks; })
                        .OnComplete([&] { ++callbacks; });
    EXPECT_TRUE(Tween::IsTweening(object.transform()));
    Frames(1, 0.25f);
    Object::Destroy(object);
    Frames(1, 0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(callbacks, 0);
    // Long enough for the tween to have completed had it lived on. Destroying the target must drop
    // the tween without OnKill or OnComplete.
    Frames(4, 0.25f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetFindsOnlyThatTargetsTweens)
{
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    Tween::Scale(a.transform(), 2.0f, 1.0f);
    Tween::Scale(a.transform(), 3.0f, 1.0f);
    Tweener other = Tween::Scale(b.transform(), 2.0f, 1.0f);
    // Both tweens write the scale of A, so the result of 3 requires the later one to be completed
    // last. The return value counts just the tweens of A, and B keeps its own.
    EXPECT_EQ(Tween::Kill(a.transform(), true), 2);
    EXPECT_EQ(a.transform().localScale(), Vector3(3.0f, 3.0f, 3.0f));
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenTest, TransformFormsReachTheirTargets)
{
    GameObject& object = GameObject::Create("Spun");
    Transform& t = object.transform();
    // The full turn must really be swept, although its start and end orientations are the same:
    // 180 degrees at half time, then back within 0.05 degrees of identity.
    Tween::LocalRotate(t, Vector3(0.0f, 360.0f, 0.0f), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tween::Move(t, Vector3(1.0f, 2.0f, 3.0f), 1.0f);
    // Just the y component may be written, so x and z stay at 1 in the final scale.
    Tween::ScaleY(t, 0.5f, 1.0f);
    Frames(2, 0.25f);
    EXPECT_NEAR(t.localEulerAngles().y, 180.0f, 1e-3f);
    Frames(2, 0.25f);
    EXPECT_EQ(t.position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(t.localScale(), Vector3(1.0f, 0.5f, 1.0f));
    EXPECT_NEAR(Quaternion::Angle(t.localRotation(), Quaternion::identity), 0.0f, 0.05f);
}

TEST_F(TweenTest, PunchesAndShakesSwingAndReturnToTheStart)
{
    GameObject& object = GameObject::Create("Punched");
    Transform& t = object.transform();
    // A start away from the origin tells a return to the start from a return to zero.
    t.SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    Tween::PunchScale(t, Vector3(0.5f, 0.5f, 0.5f), 1.0f, 10, 1.0f);
    Tween::PunchRotation(t, Vector3(0.0f, 0.0f, 30.0f), 1.0f, 2);
    Tween::ShakePosition(t, 1.0f, 0.5f);
    Frames(1, 0.05f); // the first swing's peak
    EXPECT_GT(t.localScale().x, 1.3f);
    EXPECT_GT(Quaternion::Angle(t.localRotation(), Quaternion::identity), 1.0f);
    EXPECT_GT(Vector3::Distance(t.localPosition(), Vector3(1.0f, 2.0f, 3.0f)), 0.01f);
    // Twenty frames of 0.05 s make up the full second. The checks are exact because the start
    // values must be restored, with no remainder of the last swing.
    Frames(19, 0.05f);
    EXPECT_EQ(t.localScale(), Vector3::one);
    EXPECT_EQ(t.localRotation(), Quaternion::identity);
    EXPECT_EQ(t.localPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(TweenTest, ShakesRepeatForTheSameSeed)
{
    auto run = [this] {
        // Reseeding at the start of each run gives both the same random sequence. Without it the
        // second run would go on from where the first left the generator.
        Random::InitState(42);
        Vector3 v;
        Tween::Shake([&] { return v; }, [&](Vector3 x) { v = x; }, 1.0f, Vector3(1.0f, 1.0f, 0.0f));
        std::vector<Vector3> path;
        for (int i = 0; i < 5; ++i)
        {
            Frames(1, 0.1f);
            path.push_back(v);
        }
        EXPECT_EQ(path[0].z, 0.0f); // strength is per axis
        // Only 0.5 s of the 1 s shake has run, and its getter and setter refer to the local `v`,
        // so it must be killed before the lambda returns.
        Tween::KillAll();
        return path;
    };
    const auto first = run();
    const auto second = run();
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]);
}

TEST_F(TweenTest, ADelayedCallOnScaledTimeWaitsOutTimeScaleZeroAndOneOnRealTimeDoesNot)
{
    int scaled = 0;
    int real = 0;
    int cancelled = 0;
    Tween::DelayedCall(0.5f, TweenTime::Scaled, [&] { ++scaled; });
    Tween::DelayedCall(0.5f, TweenTime::Real, [&] { ++real; });
    Tweener killed = Tween::DelayedCall(0.5f, TweenTime::Real, [&] { ++cancelled; });
    killed.Kill();
    Time::SetTimeScale(0.0f);
    Frames(1, 0.25f);
    EXPECT_EQ(real, 0);
    Frames(3, 0.25f); // 1 s of real time, none of game time
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(cancelled, 0);

    Time::SetTimeScale(1.0f);
    // The scaled call starts counting only now, since the earlier frames gave it no game time. One
    // frame leaves it at 0.25 s of its 0.5 s.
    Frames(1, 0.25f);
    EXPECT_EQ(scaled, 0);
    Frames(1, 0.25f); // 0.5 s of game time
    EXPECT_EQ(scaled, 1);
    // Each call is made once; another second of frames must not repeat either.
    Frames(4, 0.25f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, EitherCompleteCallsADelayedCallNow)
{
    // The variant without callbacks still runs OnComplete, as the table in the next case shows, so
    // a delayed call is not lost through it. Each line makes the call before any frame has run.
    int called = 0;
    Tween::DelayedCall(5.0f, TweenTime::Scaled, [&] { ++called; }).Complete();
    EXPECT_EQ(called, 1);
    Tween::DelayedCall(5.0f, TweenTime::Real, [&] { ++called; }).CompleteWithoutCallbacks();
    EXPECT_EQ(called, 2);
    Tween::DelayedCall(5.0f, TweenTime::Scaled, [&] { ++called; }).Kill(true);
    EXPECT_EQ(called, 3);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteRunsEveryCallbackOnTheWayAndCompleteWithoutCallbacksOnlyOnComplete)
{
    struct Case
    {
        const char* name;
        int framesFirst; // of 0.5 s each, before the completing call
        bool autoKill;
        void (*finish)(Tweener&);
        std::vector<std::string> log; // after the frames
        bool active;
    };
    // The tween has two loops, so completing it from the start passes two cycle ends and logs two
    // steps but one update. With auto-kill the kill entry follows the completion; without it the
    // tween stays active at its end.
    const Case cases[] = {
        {"Complete",
         0,
         true,
         [](Tweener& t) { t.Complete(); },
         {"start", "step", "step", "update", "complete", "kill"},
         false},
        {"Kill(true)",
         0,
         true,
         [](Tweener& t) { t.Kill(true); },
         {"start", "step", "step", "update", "complete", "kill"},
         false},
        {"CompleteWithoutCallbacks",
         0,
         true,
         [](Tweener& t) { t.CompleteWithoutCallbacks(); },
         {"complete", "kill"},
         false},
        // In the second cycle: OnStart and the first cycle are behind it.
        {"Complete in the second cycle",
         3,
         false,
         [](Tweener& t) { t.Complete(); },
         {"step", "update", "complete"},
         true},
        // A tween already at its end fires nothing again.
        {"Complete twice",
         0,
         false,
         [](Tweener& t) {
             t.Complete();
             t.Complete();
         },
         {"start", "step", "step", "update", "complete"},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // The returned callback holds `name` by value and `log` by reference, so it is usable only
        // while this iteration's log exists.
        auto note = [&log](const char* name) { return [&log, name] { log.push_back(name); }; };
        value = 0.0f;
        Tweener tween = FloatTween(1.0f, 1.0f)
                            .SetLoops(2)
                            .SetAutoKill(c.autoKill)
                            .OnStart(note("start"))
                            .OnUpdate(note("update"))
                            .OnStepComplete(note("step"))
                            .OnComplete(note("complete"))
                            .OnKill(note("kill"));
        // Three frames are 1.5 s, so the first step is already logged and one remains for the
        // completing call. Clearing the log next leaves just what that call itself fires.
        Frames(c.framesFirst, 0.5f);
        log.clear();
        c.finish(tween);
        EXPECT_EQ(value, 1.0f);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(tween.IsActive(), c.active);
        // Cases without auto-kill leave the tween active, with callbacks that refer to this
        // iteration's log, so it is ended here, after the checks.
        tween.Kill();
    }
}

TEST_F(TweenTest, ATweenPlayedBackwardsRunsFromItsEndToItsStart)
{
    std::vector<std::string> log;
    std::vector<float> seen;
    value = 2.0f;
    Tweener tween = FloatTween(10.0f, 1.0f)
                        .OnStart([&] { log.push_back("start"); })
                        .OnUpdate([&] { seen.push_back(value); })
                        .OnComplete([&] { log.push_back("complete"); })
                        .OnRewind([&] { log.push_back("rewind"); })
                        .OnKill([&] { log.push_back("kill"); });
    tween.PlayBackwards(); // never played: its start value is read and its end value applied now
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsBackwards());
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));

    // Each quarter second takes back a quarter of the range of 8: 8, 6, 4, then 2. These values
    // are exactly representable as floats, so they can be compared without a tolerance.
    Frames(3, 0.25f);
    EXPECT_EQ(seen, (std::vector<float>{8.0f, 6.0f, 4.0f}));
    EXPECT_TRUE(tween.IsActive());
    Frames(1, 0.25f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "rewind", "kill"})); // no OnComplete going back
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, PlayBackwardsTurnsAPlayingTweenAroundAndReplaysFromTheEndOnceAtTheStart)
{
    int rewinds = 0;
    int completes = 0;
    Tweener tween =
        FloatTween(1.0f, 1.0f).SetAutoKill(false).SetDelay(0.5f).OnRewind([&] { ++rewinds; }).OnComplete([&] {
            ++completes;
        });
    Frames(4, 0.25f); // 0.5 s of delay, then halfway
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    tween.PlayBackwards();
    EXPECT_NEAR(value, 0.5f, 1e-6f); // from where it stands
    Frames(1, 0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    Frames(1, 0.25f); // back at the start; the delay is not waited backwards
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(rewinds, 1);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Standing at the start must not count as arriving there again, so OnRewind is not repeated.
    Frames(2, 0.25f);
    EXPECT_EQ(rewinds, 1);

    // The 0.5 s delay is not waited a second time: four frames cover just the 1 s duration and
    // already reach the end.
    tween.PlayForward();
    Frames(4, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tween.IsComplete());

    tween.PlayBackwards(); // from its end, where it stands
    Frames(4, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(rewinds, 2);

    tween.PlayBackwards(); // standing at its start: from its end again
    EXPECT_EQ(value, 1.0f);
    Frames(2, 0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    tween.Complete(); // forward to the end, playing forward again
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(tween.IsBackwards());
    // After completing, the tween rests at its end; a leftover backward direction would move it
    // down and add a rewind.
    Frames(2, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(rewinds, 2);
}

TEST_F(TweenTest, PlayBackwardsFromItsOwnOnCompleteReturnsItToTheStart)
{
    Tweener tween;
    int rewinds = 0;
    // The callback turns the tween around in the very frame that completes it, so auto-kill has to
    // take account of what OnComplete did instead of ending the tween regardless.
    tween = FloatTween(1.0f, 1.0f).OnComplete([&] { tween.PlayBackwards(); }).OnRewind([&] { ++rewinds; });
    Frames(4, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsActive()); // turned around instead of auto-killed
    Frames(3, 0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    Frames(1, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(tween.IsActive()); // auto-killed at the end of the backward play
}

TEST_F(TweenTest, ABackwardPlayOnScaledTimeStopsAtTimeScaleZero)
{
    int rewinds = 0;
    Tweener tween = FloatTween(1.0f, 1.0f).OnRewind([&] { ++rewinds; });
    // Started from its beginning, the backward play applies the end value 1 at once. The stopped
    // clock then holds it there, and standing on the end value must not read as complete.
    tween.PlayBackwards();
    Time::SetTimeScale(0.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(rewinds, 0);
    EXPECT_FALSE(tween.IsComplete());
    Time::SetTimeScale(1.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(rewinds, 1);
}

TEST_F(TweenTest, AnEndlessTweenAtItsStartCannotPlayBackwards)
{
    LogRecorder recorder;
    Tweener tween = FloatTween(1.0f, 1.0f).SetLoops(-1);
    // The request is refused with a warning and the tween goes on forward, which the 0.75 reached
    // after 1.75 s confirms.
    tween.PlayBackwards();
    EXPECT_FALSE(tween.IsBackwards());
    EXPECT_TRUE(recorder.Contains(
        LogType::Warning, "An endless tween standing at its start has no end to play backwards from"));
    Frames(7, 0.25f); // 1.75 s: second cycle
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    tween.PlayBackwards(); // playing: back through the cycles to the start of the first
    // Six frames take 1.5 s off the 1.75 s, leaving 0.25 s into the first cycle. The next frame
    // reaches the start and auto-kill ends the tween.
    Frames(6, 0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    Frames(1, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, VirtualFloatAndCurveEase)
{
    std::vector<float> seen;
    AnimationCurve pulse({Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
    // The curve's output is used as progress from 1 to 0.5: its peak of 1 gives 0.5, and its
    // closing 0 gives 1. The last frame must therefore follow the curve rather than force the end
    // value.
    Virtual::Float(1.0f, 0.5f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(pulse);
    Frames(4, 0.25f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1], 0.5f, 1e-6f); // the curve's peak reaches the end value
    EXPECT_EQ(seen[3], 1.0f); // and falls back to the start
}

TEST_F(TweenTest, SafeModeKillsATweenWhoseSetterThrows)
{
    LogRecorder recorder;
    int completes = 0;
    Tweener tween =
        Tween::To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 1.0f)
            .OnComplete([&] { ++completes; });
    Frames(1, 0.1f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(recorder.Contains(LogType::Warning, "Tween killed after an exception in its update: boom"));

    // With safe mode off the setter's exception is no longer turned into a warning but leaves
    // through the frame call.
    Tween::settings().safeMode = false;
    Tween::To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 1.0f);
    EXPECT_THROW(Frames(1, 0.1f), std::runtime_error);
}

TEST_F(TweenTest, SettingsCapacityAndWarnings)
{
    LogRecorder recorder;
    Tween::SetTweensCapacity(2, 1);
    // The third tweener exceeds the capacity of 2, which grows to 4; the sequence capacity stays
    // at 1.
    for (int i = 0; i < 3; ++i)
        FloatTween(1.0f, 1.0f);
    EXPECT_EQ(Tween::tweenersCapacity(), 4);
    EXPECT_TRUE(
        recorder.Contains(LogType::Warning, "Tween capacity exceeded: grown to 4 tweeners and 1 sequences"));

    recorder.Clear();
    Tween::To<float>([] { return 2.0f; }, [](float) {}, 2.0f, 1.0f);
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    Tween::Scale(hidden.transform(), 2.0f, 1.0f);
    Frames(1);
    EXPECT_TRUE(recorder.Contains(LogType::Warning, "Tween end value equals the start value"));
    EXPECT_TRUE(recorder.Contains(LogType::Warning, "Tween started on an inactive target: Hidden"));

    // Cleared so that the final count covers just what happens after both warnings are switched
    // off.
    recorder.Clear();
    Tween::settings().warnOnEqualEndValue = false;
    Tween::settings().warnOnDisabledTarget = false;
    Tween::To<float>([] { return 2.0f; }, [](float) {}, 2.0f, 1.0f);
    Tween::Scale(hidden.transform(), 3.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(recorder.Count(LogType::Warning), 0u);
}

TEST_F(TweenTest, DefaultEaseAppliesToNewTweens)
{
    Tween::settings().defaultEase = Ease::InQuad;
    // Built without FloatTween, which would set Linear and hide the default. InQuad at half time
    // gives 0.5 * 0.5 = 0.25.
    Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Frames(1, 0.5f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
}

TEST_F(TweenTest, SettingsChangedBeforeAnyTweenIsMadeAreRestoredByTheReset)
{
    // Only the settings have been touched in this process, no tween: that alone is a first use.
    Tween::settings().defaultEase = Ease::InQuad;
    Tween::SetTweensCapacity(400, 100);

    ResetAllStatics();
    EXPECT_EQ(Tween::tweenersCapacity(), 200);
    EXPECT_EQ(Tween::sequencesCapacity(), 50);
    EXPECT_EQ(Tween::settings().defaultEase, TweenSettings{}.defaultEase);
}

/// A float tween's value frame by frame, computed the straightforward way: every frame divides
/// the time after the delay by the duration for the cycle and its position, with no shortcut.
/// The tween must give exactly these values.
class ReferenceTween
{
public:
    ReferenceTween(float start, float end, float duration, float delay, int loops, LoopType loopType,
                   Ease ease)
        : _start(start), _end(end), _duration(duration), _delay(delay), _loops(loops), _loopType(loopType),
          _ease(ease)
    {
    }

    /// The value after a frame of `dt` seconds; `current` while it has not started.
    float Step(float dt, float current)
    {
        // Total length in seconds, delay included. Endless loops get infinity, so neither the snap
        // nor the clamp below can stop them.
        const double full = _loops < 0
                                ? std::numeric_limits<double>::infinity()
                                : static_cast<double>(_delay) + static_cast<double>(_duration) * _loops;
        double target = _time + static_cast<double>(dt);
        // Snaps to the end when less than 1e-5 s is missing, so that rounded frame times do not
        // cost an extra frame.
        if (target < full && full - target < 1e-5)
            target = full;
        _time = std::clamp(target, 0.0, full);
        if (_time < _delay && _time < full)
            return current;
        const double t = std::max(0.0, _time - _delay);
        // A duration of zero counts as ended once the delay is over, which also keeps it away from
        // the division below.
        const bool atEnd = _loops >= 0 && (_duration <= 0.0f || t >= static_cast<double>(_duration) * _loops);
        int cycle = std::max(_loops, 1) - 1;
        float p = 1.0f;
        if (!atEnd)
        {
            const double d = _duration;
            // A moment exactly on a boundary belongs to the cycle that is ending: t = 2d gives
            // cycle 1 at position 1, not cycle 2 at position 0. At t = 0 the formula gives -1,
            // hence the max.
            cycle = std::max(0, static_cast<int>(std::ceil(t / d)) - 1);
            p = static_cast<float>(std::min(d, t - cycle * d) / d);
        }
        // Odd cycles are mirrored before easing, so the way back retraces the eased path: position
        // 0.25 becomes 0.75.
        if (_loopType == LoopType::Yoyo && cycle % 2 == 1)
            p = 1.0f - p;
        const float eased = EvaluateEase(_ease, p);
        // Eased values of exactly 1 and 0 return the end points themselves, since interpolation
        // could miss them by a rounding error.
        float result = eased == 1.0f   ? _end
                       : eased == 0.0f ? _start
                                       : Mathf::LerpUnclamped(_start, _end, eased);
        // Each later cycle is shifted by one more full range: from 0 to 1, halfway through cycle 1
        // gives 0.5 + 1 = 1.5.
        if (_loopType == LoopType::Incremental && cycle > 0)
            result = result + (_end - _start) * static_cast<float>(cycle);
        ended = atEnd;
        return result;
    }

    // Set by each Step that gets past the delay; true once the last cycle is over, which stops the
    // comparison loop.
    bool ended = false;

private:
    float _start;
    float _end;
    float _duration;
    float _delay;
    int _loops;
    LoopType _loopType;
    Ease _ease;
    // Seconds since creation, delay included. Kept as a double so that adding many float frame
    // times loses little.
    double _time = 0.0;
};

TEST_F(TweenTest, EveryFramesValueIsExactlyTheReferenceComputation)
{
    struct Timing
    {
        float duration;
        float delay;
        int loops;
        LoopType loopType;
        float dt;
    };
    // Mixes frame times that divide the duration evenly with ones that do not, and covers delays,
    // finite and endless loops, and a zero duration.
    const Timing timings[] = {
        {1.0f, 0.0f, 1, LoopType::Restart, 1.0f / 60.0f},
        {0.3f, 0.0f, 1, LoopType::Restart, 0.0137f},
        {2.5f, 0.25f, 1, LoopType::Restart, 1.0f / 30.0f},
        {1.0f / 3.0f, 0.0f, 4, LoopType::Restart, 1.0f / 60.0f},
        {0.7f, 0.1f, 3, LoopType::Yoyo, 0.02f},
        {0.45f, 0.0f, -1, LoopType::Yoyo, 1.0f / 60.0f},
        {0.2f, 0.05f, -1, LoopType::Restart, 0.0137f},
        {0.5f, 0.0f, 3, LoopType::Incremental, 1.0f / 60.0f},
        {0.1f, 0.0f, -1, LoopType::Incremental, 1.0f / 45.0f},
        {7.0f, 0.0f, 1, LoopType::Restart, 0.25f},
        {0.0f, 0.3f, 1, LoopType::Restart, 0.1f},
    };
    // Bounds the endless timings, for which the reference never reports an end.
    constexpr int kFrames = 240;
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e)
    {
        const auto ease = static_cast<Ease>(e);
        for (const Timing& timing : timings)
        {
            SCOPED_TRACE(testing::Message()
                         << EaseName(ease) << ", duration " << timing.duration << ", delay " << timing.delay
                         << ", loops " << timing.loops << ", type " << static_cast<int>(timing.loopType)
                         << ", dt " << timing.dt);
            // Starts every combination from a fresh engine, so no earlier endless tween goes on
            // writing to `value`. SetUp comes last, which keeps the pair balanced with the
            // framework's own calls around the test.
            TearDown();
            SetUp();
            value = -0.5f;
            ReferenceTween reference(-0.5f, 2.0f, timing.duration, timing.delay, timing.loops,
                                     timing.loopType, ease);
            Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 2.0f, timing.duration)
                .SetEase(ease)
                .SetDelay(timing.delay)
                .SetLoops(timing.loops, timing.loopType);
            for (int frame = 0; frame < kFrames && !reference.ended; ++frame)
            {
                // The reference steps first because it needs `value` as it was before the frame:
                // during the delay it returns that unchanged.
                const float expected = reference.Step(timing.dt, value);
                Frames(1, timing.dt);
                // ASSERT ends the test at the first mismatch; later frames and combinations would
                // add little but noise.
                ASSERT_EQ(value, expected) << "frame " << frame;
            }
        }
    }
}

TEST_F(TweenTest, AnInfiniteDurationHoldsTheStartValueUntilCompleted)
{
    value = 0.25f;
    // A finite time divided by an infinite duration is 0, so frames pass and Elapsed grows while
    // the value stands still. Complete can still jump to the end value, unlike with endless loops.
    Tweener tween = FloatTween(1.0f, std::numeric_limits<float>::infinity()).SetAutoKill(false);
    Frames(10, 0.1f);
    EXPECT_EQ(value, 0.25f) << "progress 0, not NaN";
    EXPECT_NEAR(tween.Elapsed(false), 1.0f, 1e-5f);
    EXPECT_TRUE(tween.IsPlaying());
    tween.Complete();
    EXPECT_EQ(value, 1.0f);
}

}
}
