/*
 * Exercises cancellation from the source that raises it to the tokens that observe it. Callbacks
 * registered on a token run in order when its source is cancelled, and one that fails is logged
 * instead of stopping the rest. A linked source follows either parent but passes nothing back to
 * the first one. No frames are run, so the effects checked here happen inside the calls
 * themselves.
 */
#include "engine/async/CancellationTokenSource.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/OperationCanceledException.h"
#include "engine/core/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class CancellationTokenTest : public tests::EngineTest
{
};

TEST_F(CancellationTokenTest, CallbacksRunOnceInOrderAndDisposedOnesDoNot)
{
    CancellationTokenSource source;
    const CancellationToken token = source.Token();
    std::vector<std::string> calls;
    token.Register([&] { calls.push_back("first"); });
    CancellationTokenRegistration disposed = token.Register([&] { calls.push_back("disposed"); });
    // Declared empty and filled by the fourth registration, because the callback that disposes it
    // is registered earlier and must capture it by reference.
    CancellationTokenRegistration laterDisposed;
    token.Register([&] {
        calls.push_back("throws");
        laterDisposed.Dispose();
        throw std::runtime_error("callback failed");
    });
    laterDisposed = token.Register([&] { calls.push_back("disposed by another callback"); });
    token.Register([&] { calls.push_back("last"); });
    disposed.Dispose();

    LogRecorder log;
    // The throwing callback removes the fourth one while the cancel is under way, then fails, yet
    // "last" still runs. The second Cancel adds nothing, so three entries remain.
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "callback failed"));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    token.Register([&] { calls.push_back("registered late"); });
    EXPECT_EQ(calls.back(), "registered late") << "runs at once when already cancelled";
}

TEST_F(CancellationTokenTest, NoneIsNeverCancelled)
{
    const CancellationToken none = CancellationToken::None();
    bool called = false;
    none.Register([&] { called = true; });
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(called);
}

TEST_F(CancellationTokenTest, LinkedSourceFollowsEitherParent)
{
    // Round 0 cancels a, round 1 cancels b and round 2 the linked source itself, so a may be
    // cancelled in round 0 alone.
    for (int cancelled = 0; cancelled < 3; ++cancelled)
    {
        SCOPED_TRACE(cancelled);
        CancellationTokenSource a;
        CancellationTokenSource b;
        CancellationTokenSource linked =
            CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
        if (cancelled == 0)
            a.Cancel();
        else if (cancelled == 1)
            b.Cancel();
        else
            linked.Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested());
        EXPECT_EQ(a.IsCancellationRequested(), cancelled == 0) << "the link goes one way only";
    }

    CancellationTokenSource already;
    already.Cancel();
    // Linking to a parent that is already cancelled gives a source that starts out cancelled.
    EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource(already.Token(), CancellationToken::None())
                    .IsCancellationRequested());

    // The parent does not keep a linked source alive.
    CancellationTokenSource parent;
    bool linkedCallback = false;
    {
        CancellationTokenSource child = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
        child.Token().Register([&] { linkedCallback = true; });
    }
    parent.Cancel();
    EXPECT_FALSE(linkedCallback);
}

}
}
