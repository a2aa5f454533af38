#include "engine/async/AsyncScheduler.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine
{

namespace detail
{

std::size_t NodeList::Size() const
{
    std::size_t n = 0;
    for (const ListNode* node = _head.next; node != &_head; node = node->next)
        ++n;
    return n;
}

void NodeList::PushBack(ListNode& node)
{
    node.Unlink();
    node.prev = _head.prev;
    node.next = &_head;
    _head.prev->next = &node;
    _head.prev = &node;
}

ListNode* NodeList::PopFront()
{
    if (Empty())
        return nullptr;
    ListNode* node = _head.next;
    node->Unlink();
    return node;
}

void NodeList::TakeAll(NodeList& other)
{
    if (&other == this || other.Empty())
        return;
    ListNode* first = other._head.next;
    ListNode* last = other._head.prev;
    other._head.prev = other._head.next = &other._head;
    first->prev = _head.prev;
    last->next = &_head;
    _head.prev->next = first;
    _head.prev = last;
}

void NodeList::Clear()
{
    while (PopFront() != nullptr)
    {
    }
}

void TaskStateBase::Finish(TaskStatus finalStatus, bool resumeNow)
{
    status = finalStatus;
    LogIfForgottenFailure();
    if (!resumeNow)
    {
        while (ListNode* node = continuations.PopFront())
            AsyncScheduler::Post(static_cast<AsyncWait&>(*node));
        return;
    }
    // Callers keep this state alive; a resumed awaiter may drop its own reference.
    NodeList batch;
    batch.TakeAll(continuations);
    while (ListNode* node = batch.PopFront())
        AsyncScheduler::Resume(static_cast<AsyncWait&>(*node));
}

void TaskStateBase::FinishBody()
{
    if (!exception)
    {
        Finish(TaskStatus::Succeeded, true);
        return;
    }
    TaskStatus finalStatus = TaskStatus::Faulted;
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const OperationCanceledException&)
    {
        finalStatus = TaskStatus::Cancelled;
    }
    catch (...)
    {
    }
    Finish(finalStatus, true);
}

void TaskStateBase::LogIfForgottenFailure() const
{
    if (!forgotten || status != TaskStatus::Faulted || !exception)
        return;
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        Debug::LogException(e);
    }
    catch (...)
    {
        Debug::LogError("A forgotten task failed with an exception that is not a std::exception");
    }
}

PromiseBase::PromiseBase(std::shared_ptr<TaskStateBase> taskState) : state(std::move(taskState))
{
    AsyncScheduler::Track(*this);
}

PromiseBase::~PromiseBase()
{
    if (suspendedIn != nullptr)
        suspendedIn->owner = nullptr;
}

}

namespace
{

using detail::AsyncWait;
using detail::ListNode;
using detail::NodeList;
using detail::PromiseBase;

// Sums of float frame times may land a hair below a due time they should reach.
constexpr double kTimeSlack = 1e-6;

class SchedulerSystem final : public ILoopSystem
{
public:
    void RunStage(LoopStage stage) override;
};

struct SchedulerState
{
    NodeList tasks; // PromiseBase of every live frame
    NodeList asyncWaits; // frames, delays, conditions
    NodeList fixedWaits;
    NodeList endOfFrameWaits;
    NodeList ready; // awaiters of tasks completed off the loop
    NodeList cancels; // waits whose token was cancelled
    NodeList cancelsAtOnce; // waits cancelled inside CancelAndEndAtOnce
    int atOnceDepth = 0;
    SchedulerSystem system;
    bool inLoop = false;
};

ProcessState<SchedulerState> g_scheduler{[](SchedulerState& scheduler) {
    // Frames go without being resumed. A frame's locals may hold other tasks, whose frames are
    // still tracked here and go next.
    while (ListNode* node = scheduler.tasks.PopFront())
    {
        auto& promise = static_cast<PromiseBase&>(*node);
        if (promise.state != nullptr && promise.state->status == TaskStatus::Pending)
        {
            promise.state->exception = std::make_exception_ptr(OperationCanceledException());
            promise.state->status = TaskStatus::Cancelled;
        }
        promise.frame.destroy();
    }
    scheduler.asyncWaits.Clear();
    scheduler.fixedWaits.Clear();
    scheduler.endOfFrameWaits.Clear();
    scheduler.ready.Clear();
    scheduler.cancels.Clear();
    scheduler.cancelsAtOnce.Clear();
    scheduler.atOnceDepth = 0;
    Loop::RemoveSystem(&scheduler.system);
    scheduler.inLoop = false;
}};

/// The scheduler with its stages in the loop (again after a reset).
SchedulerState& Joined()
{
    SchedulerState& scheduler = *g_scheduler;
    if (!scheduler.inLoop)
    {
        scheduler.inLoop = true;
        Loop::AddSystem(LoopStage::FixedContinuations, &scheduler.system);
        Loop::AddSystem(LoopStage::Async, &scheduler.system);
        Loop::AddSystem(LoopStage::EndOfFrame, &scheduler.system);
    }
    return scheduler;
}

void RequestCancel(AsyncWait& wait)
{
    SchedulerState& scheduler = *g_scheduler;
    (scheduler.atOnceDepth > 0 ? scheduler.cancelsAtOnce : scheduler.cancels).PushBack(wait);
}

/// Ends a suspended task as Cancelled without resuming its body: destroying the frame runs
/// its locals' destructors, then the task's awaiters see OperationCanceledException, at once
/// when `resumeNow`, else in the next Async stage.
void CancelTask(PromiseBase& promise, bool resumeNow = true)
{
    std::shared_ptr<detail::TaskStateBase> state = promise.state;
    std::coroutine_handle<> frame = promise.frame;
    frame.destroy();
    state->exception = std::make_exception_ptr(OperationCanceledException());
    state->Finish(TaskStatus::Cancelled, resumeNow);
}

/// Ends the tasks whose waits were cancelled inside CancelAndEndAtOnce, unless an outer call
/// (or a predicate still running) will. A destructor run here may cancel more at once; those
/// join this walk.
void EndCancelledAtOnce()
{
    SchedulerState& scheduler = *g_scheduler;
    if (scheduler.atOnceDepth > 0)
        return;
    while (ListNode* node = scheduler.cancelsAtOnce.PopFront())
        CancelTask(*static_cast<AsyncWait&>(*node).owner, false);
}

void ProcessCancelsAndReady()
{
    SchedulerState& scheduler = *g_scheduler;
    while (!scheduler.cancels.Empty() || !scheduler.ready.Empty())
    {
        while (ListNode* node = scheduler.cancels.PopFront())
            CancelTask(*static_cast<AsyncWait&>(*node).owner);
        if (ListNode* node = scheduler.ready.PopFront())
            AsyncScheduler::Resume(static_cast<AsyncWait&>(*node));
    }
}

bool IsDue(AsyncWait& wait, int frame, double time, double unscaledTime)
{
    switch (wait.kind)
    {
    case AsyncWait::Kind::Frames:
        return frame >= wait.dueFrame;
    case AsyncWait::Kind::ScaledDelay:
        return frame >= wait.dueFrame && time + kTimeSlack >= wait.dueTime;
    case AsyncWait::Kind::UnscaledDelay:
        return frame >= wait.dueFrame && unscaledTime + kTimeSlack >= wait.dueTime;
    case AsyncWait::Kind::Condition:
    {
        // The predicate lives in the waiting frame: a lifecycle token it cancels (say, by
        // switching its component off) ends that frame only after it returns.
        int& atOnceDepth = g_scheduler->atOnceDepth;
        ++atOnceDepth;
        bool due = true;
        try
        {
            due = wait.predicate() == wait.awaitedValue;
        }
        catch (...)
        {
            wait.error = std::current_exception();
        }
        --atOnceDepth;
        return due;
    }
    case AsyncWait::Kind::FixedStep:
    case AsyncWait::Kind::EndOfFrame:
    case AsyncWait::Kind::TaskDone:
        break;
    }
    return false;
}

void RunAsyncStage()
{
    ProcessCancelsAndReady();
    // Only the waits queued before this stage: a wait queued by a resumed task is due later.
    NodeList batch;
    SchedulerState& scheduler = *g_scheduler;
    NodeList& asyncWaits = scheduler.asyncWaits;
    batch.TakeAll(asyncWaits);
    const int frame = Time::frameCount();
    const double time = Time::timeAsDouble();
    const double unscaledTime = Time::unscaledTimeAsDouble();
    NodeList due;
    while (ListNode* node = batch.PopFront())
    {
        auto& wait = static_cast<AsyncWait&>(*node);
        const bool isDue = IsDue(wait, frame, time, unscaledTime);
        if (!wait.IsLinked()) // not cancelled by its predicate
            (isDue ? due : asyncWaits).PushBack(wait);
        // Ending the tasks its predicate cancelled at once may end this one too: it leaves `due`.
        if (!scheduler.cancelsAtOnce.Empty())
            EndCancelledAtOnce();
        if (ListNode* ready = due.PopFront())
            AsyncScheduler::Resume(static_cast<AsyncWait&>(*ready));
    }
    ProcessCancelsAndReady();
}

/// Resumes the waits queued before the walk; one queued by a resumed task waits for the next.
void ResumeAll(NodeList& waits)
{
    NodeList batch;
    batch.TakeAll(waits);
    while (ListNode* node = batch.PopFront())
        AsyncScheduler::Resume(static_cast<AsyncWait&>(*node));
}

void SchedulerSystem::RunStage(LoopStage stage)
{
    if (stage == LoopStage::Async)
        RunAsyncStage();
    else if (stage == LoopStage::FixedContinuations)
        ResumeAll(g_scheduler->fixedWaits);
    else if (stage == LoopStage::EndOfFrame)
        ResumeAll(g_scheduler->endOfFrameWaits);
}

}

std::size_t AsyncScheduler::LiveTaskCount()
{
    return g_scheduler->tasks.Size();
}

void AsyncScheduler::Track(detail::PromiseBase& promise)
{
    Joined().tasks.PushBack(promise);
}

void AsyncScheduler::Queue(detail::AsyncWait& wait)
{
    SchedulerState& scheduler = Joined();
    switch (wait.kind)
    {
    case AsyncWait::Kind::TaskDone:
        break;
    case AsyncWait::Kind::FixedStep:
        scheduler.fixedWaits.PushBack(wait);
        break;
    case AsyncWait::Kind::EndOfFrame:
        scheduler.endOfFrameWaits.PushBack(wait);
        break;
    default:
        scheduler.asyncWaits.PushBack(wait);
        break;
    }
    if (!wait.token.CanBeCanceled())
        return;
    if (wait.token.IsCancellationRequested())
    {
        RequestCancel(wait); // ends in the next Async stage
        return;
    }
    // One callback per routine, not one per wait: a routine that waits on the same token frame
    // after frame renews it (which keeps the order in which a cancel ends routines: by their
    // latest wait) instead of registering and disposing one each time. The callback reaches
    // only a wait on its own token; a routine cancelled while it runs or waits on another token
    // meets the cancelled token at its next wait on it, above.
    PromiseBase& promise = *wait.owner;
    if (promise.tokenCallback.IsOn(wait.token))
    {
        promise.tokenCallback.Renew();
        return;
    }
    promise.tokenCallback.Register(wait.token, [&promise] {
        AsyncWait* waiting = promise.suspendedIn;
        if (waiting != nullptr && promise.tokenCallback.IsOn(waiting->token))
            RequestCancel(*waiting);
    });
}

void AsyncScheduler::Post(detail::AsyncWait& wait)
{
    Joined().ready.PushBack(wait);
}

void AsyncScheduler::CancelAndEndAtOnce(CancellationTokenSource& source)
{
    int& atOnceDepth = g_scheduler->atOnceDepth;
    ++atOnceDepth;
    try
    {
        source.Cancel();
    }
    catch (...)
    {
        --atOnceDepth;
        throw;
    }
    --atOnceDepth;
    EndCancelledAtOnce();
}

void AsyncScheduler::Resume(detail::AsyncWait& wait)
{
    wait.owner->suspendedIn = nullptr;
    wait.owner = nullptr;
    std::coroutine_handle<> handle = wait.handle;
    handle.resume();
}

void AsyncScheduler::ResetForTests()
{
    g_scheduler.ResetNow();
}

}
