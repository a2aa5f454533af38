#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/async/CancellationToken.h"

namespace engine
{

class CancellationTokenSource;

/// How a task ended; Pending until then.
enum class TaskStatus
{
    Pending,
    Succeeded,
    Faulted,
    Cancelled
};

namespace detail
{

/// Intrusive doubly linked list node. Unlinks itself when destroyed, so a suspended
/// coroutine frame that goes away leaves no dangling entry in any list.
struct ListNode
{
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { Unlink(); }

    bool IsLinked() const { return next != nullptr; }
    void Unlink()
    {
        if (next == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }

    ListNode* prev = nullptr;
    ListNode* next = nullptr;
};

/// A list of ListNodes with a sentinel. Walks pop from the front one node at a time, so a
/// node that is unlinked while the walk is on (its frame was destroyed) is simply not reached.
class NodeList
{
public:
    NodeList() { _head.prev = _head.next = &_head; }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList() { Clear(); }

    bool Empty() const { return _head.next == &_head; }
    std::size_t Size() const;
    void PushBack(ListNode& node);
    ListNode* PopFront();
    /// Moves every node of `other` to the end of this list.
    void TakeAll(NodeList& other);
    /// Unlinks every node without touching what owns it.
    void Clear();

private:
    ListNode _head;
};

/// What every task shares between its frame, its Task handles and its awaiters.
struct TaskStateBase
{
    TaskStatus status = TaskStatus::Pending;
    /// The failure (Faulted) or an OperationCanceledException (Cancelled).
    std::exception_ptr exception;
    /// Suspensions of the coroutines awaiting this task.
    NodeList continuations;
    bool forgotten = false;

    /// Sets the final status and wakes the awaiters: at once when `resumeNow` (the task ended
    /// on the loop), otherwise in the next Async stage.
    void Finish(TaskStatus finalStatus, bool resumeNow);
    /// Finish for a coroutine body that returned or threw.
    void FinishBody();
    void LogIfForgottenFailure() const;
};

struct AsyncWait;

/// The part of every task coroutine's promise the scheduler needs.
struct PromiseBase : ListNode
{
    explicit PromiseBase(std::shared_ptr<TaskStateBase> taskState);
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase();

    std::shared_ptr<TaskStateBase> state;
    std::coroutine_handle<> frame;
    /// The wait the routine is suspended in, null while it runs: always the wait whose owner
    /// is this promise. Whichever of the two goes first unlinks both (an awaiter that is a
    /// parameter of the coroutine outlives its promise).
    AsyncWait* suspendedIn = nullptr;
    /// The routine's callback on the token of its latest wait that had one, kept from wait to
    /// wait while the routine lives (see AsyncScheduler::Queue). It cancels only a wait on
    /// that token.
    KeptRegistration tokenCallback;
};

/// One suspension of a task coroutine, living in the suspended frame (it is the awaiter).
struct AsyncWait : ListNode
{
    enum class Kind : std::uint8_t
    {
        Frames, // due at dueFrame
        ScaledDelay, // due at dueFrame and game time dueTime
        UnscaledDelay, // due at dueFrame and real time dueTime
        Condition, // due when predicate() == awaitedValue
        FixedStep, // the next fixed step's continuations
        EndOfFrame, // the next EndOfFrame stage
        TaskDone // linked on the awaited task's continuations
    };

    AsyncWait(Kind waitKind, CancellationToken cancelToken) : kind(waitKind), token(std::move(cancelToken)) {}
    /// Only an awaiter that is not suspended may move (e.g. into a coroutine's parameter copy).
    AsyncWait(AsyncWait&& other) noexcept
        : ListNode(), kind(other.kind), awaitedValue(other.awaitedValue), dueFrame(other.dueFrame),
          dueTime(other.dueTime), predicate(std::move(other.predicate)), token(std::move(other.token))
    {
    }
    AsyncWait& operator=(AsyncWait&&) = delete;
    /// A frame destroyed mid-wait (its locals' destructors may still cancel tokens) no longer
    /// names this wait.
    ~AsyncWait()
    {
        if (owner != nullptr)
            owner->suspendedIn = nullptr;
    }

    Kind kind;
    bool awaitedValue = true;
    int dueFrame = 0;
    double dueTime = 0.0;
    std::function<bool()> predicate;
    CancellationToken token;
    std::exception_ptr error;
    /// The promise of the suspended coroutine, null when not suspended.
    PromiseBase* owner = nullptr;
    std::coroutine_handle<> handle;
};

}

/// Runs task continuations on the frame loop: in LoopStage::Async (frames, delays, conditions,
/// cancellations, completions from outside the loop), LoopStage::FixedContinuations (waits
/// for the fixed step) and LoopStage::EndOfFrame (waits for the end of the frame). It owns
/// every suspended task frame: ResetAllStatics destroys them without resuming them. Game code
/// uses Task and Async instead of this.
struct AsyncScheduler
{
    /// Task coroutine frames alive (started and not finished).
    static std::size_t LiveTaskCount();

    // Used by the awaitables and promises.
    static void Track(detail::PromiseBase& promise);
    /// Records the suspended coroutine and queues the wait by its kind (a TaskDone wait must
    /// already be linked on its task), then makes its token's cancellation reach it.
    template <typename Promise>
    static void Suspend(detail::AsyncWait& wait, std::coroutine_handle<Promise> handle)
    {
        static_assert(std::is_base_of_v<detail::PromiseBase, Promise>,
                      "engine awaitables can only be awaited inside an engine::Task coroutine");
        wait.owner = &handle.promise();
        wait.owner->suspendedIn = &wait;
        wait.handle = handle;
        Queue(wait);
    }
    /// Moves a wait to the list resumed in the next Async stage.
    static void Post(detail::AsyncWait& wait);
    /// Cancels `source` and ends, before returning, every task whose wait that cancels (through
    /// linked sources and token callbacks too): their frames are destroyed without resuming,
    /// so their locals' destructors (scope guards) run inside this call. Tasks awaiting them
    /// see the cancellation later, in an Async stage (never inside this call). For the
    /// lifecycle-bound tokens, whose tasks must not outlive the component they run for.
    static void CancelAndEndAtOnce(CancellationTokenSource& source);
    static void Resume(detail::AsyncWait& wait);

    static void ResetForTests();

private:
    static void Queue(detail::AsyncWait& wait);
};

}
