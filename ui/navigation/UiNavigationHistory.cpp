/*
 * Keeps a stack of open windows, newest at the back, and turns show, hide and press notices into
 * analytics events. The public methods work on one shared History, and new events go through
 * Raise, which delivers them or buffers them until the reporter is ready. Announcing the window
 * beneath a closed one takes several steps: NotifyHidden drops the entry and notes the close, then
 * NotifyHideCompleted starts a task that makes the announcement on the next frame. A version
 * number ties these steps together, so a new window opened in between makes the announcement
 * stale.
 */
#include "ui/navigation/UiNavigationHistory.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Async.h"
#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "events/EventBus.h"
#include "events/UiInteractionEvent.h"
#include "events/UiShownEvent.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{
namespace
{

struct Entry
{
    engine::Ref<TweenWindow> Window;
    /// Where the window was opened from.
    std::string Source;
    /// Hidden for a while but coming back.
    bool Suspended = false;
    /// Opening number over the process: 1, 2, 3 ...
    int Order = 0;
    /// The source to announce when a suspended window comes back.
    std::optional<std::string> RestoreSource;
};

/// A raise held back until the reporter is ready, with the texts it had when it was made.
using PendingRaise = std::variant<UiShownEvent, UiInteractionEvent>;

struct History
{
    std::vector<Entry> _entries;
    std::vector<PendingRaise> _buffer;
    bool _reporterReady = false;
    bool _bufferOverflowLogged = false;
    // The name is kept as text, so it can still serve as a source after the window is destroyed.
    // The handle and the source answer a press reported after that window's entry was dropped.
    std::string _lastHiddenName;
    engine::Ref<TweenWindow> _lastHiddenWindow;
    std::string _lastHiddenSource;
    /// Bumped whenever a pending re-announcement is cancelled.
    int _version = 0;
    // The close waiting for its hide to finish, set by NotifyHidden and taken by
    // NotifyHideCompleted. There is one slot: a second close that asks for an announcement
    // replaces the first, whose hide end is then ignored.
    engine::Ref<TweenWindow> _pendingClosedWindow;
    std::string _pendingClosedName;
    int _pendingClosedOrder = 0;
    // The value of _version when the close was noted; a difference later means that a new window
    // opened or a reset happened.
    int _pendingVersion = 0;
    int _orderCounter = 0;
};

// Covers both stages of a pending announcement: emptying the slot stops a close whose hide hasn't
// ended, and the new version stops a task already waiting for its frame.
void CancelPendingReannouncement(History& history)
{
    history._pendingClosedWindow = nullptr;
    history._pendingClosedName.clear();
    ++history._version;
}

// Keeps the order counter and bumps the version, so that a re-announcement still waiting for
// its frame (its task outlives the reset) finds itself stale.
void Reset(History& history)
{
    history._entries.clear();
    history._buffer.clear();
    history._lastHiddenName.clear();
    history._lastHiddenWindow = nullptr;
    history._lastHiddenSource.clear();
    history._reporterReady = false;
    history._bufferOverflowLogged = false;
    CancelPendingReannouncement(history);
}

engine::ProcessState<History> g_history{&Reset};

constexpr std::string_view kTag = "[UiNavigationHistory] ";

/// Runs `call`, logging an exception it throws instead of passing it on: the interface never
/// fails because of analytics. Assertion failures are programmer errors and still propagate.
template <typename F>
void Guard(std::string_view operation, F&& call)
{
    try
    {
        call();
    }
    catch (const engine::AssertionError&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        engine::Debug::Write(engine::LogType::Exception,
                             std::string(kTag) + std::string(operation) + " failed: " + e.what());
    }
    catch (...)
    {
        engine::Debug::Write(engine::LogType::Exception,
                             std::string(kTag) + std::string(operation) + " failed: unknown exception");
    }
}

void Deliver(const PendingRaise& raise)
{
    std::visit([](const auto& event) { EventBus<>::Raise(event); }, raise);
}

void Raise(PendingRaise raise)
{
    History& history = *g_history;
    if (history._reporterReady)
    {
        Deliver(raise);
        return;
    }
    // With the limit of 20, sizes 0 to 19 take one more and the 21st raise is dropped, so the
    // earliest events are the ones kept.
    if (static_cast<int>(history._buffer.size()) < UiNavigationHistory::kMaxBufferedEvents)
    {
        history._buffer.push_back(std::move(raise));
        return;
    }
    // Only Reset clears this flag, so delivering the buffer doesn't bring the warning back.
    if (!history._bufferOverflowLogged)
    {
        history._bufferOverflowLogged = true;
        engine::Debug::LogWarning(
            std::string(kTag) +
            "Analytics reporter isn't ready - early UI events buffer is full, dropping new ones.");
    }
}

void RaiseShown(TweenWindow& window, const std::string& source)
{
    Raise(UiShownEvent(window.UiName(), window.UiType(), source));
}

// Erasing invalidates iterators, so callers purge before they call FindEntry.
void PurgeDestroyed(History& history)
{
    std::erase_if(history._entries, [](const Entry& entry) { return entry.Window.TryGetAlive() == nullptr; });
}

/// The window's entry, searched from the top down; end() when it has none.
std::vector<Entry>::iterator FindEntry(History& history, const TweenWindow& window)
{
    const auto found = std::find_if(history._entries.rbegin(), history._entries.rend(),
                                    [&](const Entry& entry) { return entry.Window.TryGet() == &window; });
    // The base() of a reverse iterator points one past its element: for a match at index 1 it
    // stands at index 2, and the step back gives index 1.
    return found == history._entries.rend() ? history._entries.end() : std::prev(found.base());
}

// A suspended window on top counts too. NotifyShown calls this before it pushes the new entry;
// afterwards the new window would be named as its own source.
std::string DeriveSource(const History& history)
{
    if (!history._entries.empty())
    {
        if (TweenWindow* top = history._entries.back().Window.TryGetAlive())
            return top->UiName();
    }
    if (!history._lastHiddenName.empty())
        return history._lastHiddenName;
    return UiNavigationHistory::kSessionStart;
}

// Announces the top window only if it is older than the closed one. With orders 1, 2 and 3 open,
// closing 3 leaves 2 on top and announces it; closing 2 leaves 3 on top, which wasn't covered, so
// nothing is raised.
void ReannounceUnderlying(int version, const std::string& closedName, int closedOrder)
{
    History& history = *g_history;
    if (history._version != version)
        return;
    PurgeDestroyed(history);
    if (history._entries.empty())
        return;
    Entry& top = history._entries.back();
    // Opened after the closed window: it was not underneath it.
    if (top.Order > closedOrder)
        return;
    // A suspended window is not announced now; the name waits in its entry until NotifyShown
    // brings it back.
    if (top.Suspended)
    {
        top.RestoreSource = closedName;
        return;
    }
    // The entry's source changes as well, so later presses in this window also name the closed
    // one.
    top.Source = closedName;
    if (TweenWindow* window = top.Window.TryGetAlive())
        RaiseShown(*window, top.Source);
}

// A free function rather than a lambda: the routine outlives the call that starts it.
engine::Task<> ReannounceNextFrame(int version, std::string closedName, int closedOrder)
{
    // The wait gives a window opened in the meantime the chance to bump the version. The
    // parameters are values, so they stay valid across it even if the next close overwrites the
    // pending fields.
    co_await engine::Async::NextFrame();
    Guard("Reannounce", [&] { ReannounceUnderlying(version, closedName, closedOrder); });
}

}

void UiNavigationHistory::NotifyShown(TweenWindow& window, const std::string& explicitSource)
{
    Guard("NotifyShown", [&] {
        History& history = *g_history;
        PurgeDestroyed(history);
        const auto entry = FindEntry(history, window);
        if (entry == history._entries.end())
        {
            Entry added;
            added.Window = engine::Ref<TweenWindow>(&window);
            added.Source = explicitSource.empty() ? DeriveSource(history) : explicitSource;
            added.Order = ++history._orderCounter;
            // The new window takes the place of the announcement. If B closes over A and C opens
            // before the next frame, C is announced with A as its derived source, and A itself is
            // not announced.
            CancelPendingReannouncement(history);
            history._entries.push_back(std::move(added));
            RaiseShown(window, history._entries.back().Source);
            return;
        }
        // A window already open and not suspended keeps its place, source and order, and no event
        // is raised.
        if (!entry->Suspended)
            return;
        // Moved out before the erase, which invalidates the iterator. The entry goes back on top
        // but keeps its old Order.
        Entry back = std::move(*entry);
        history._entries.erase(entry);
        back.Suspended = false;
        const bool announce = back.RestoreSource.has_value();
        // The exchange also empties RestoreSource, so the next suspend and return is silent unless
        // another window closes over it.
        if (announce)
            back.Source = *std::exchange(back.RestoreSource, std::nullopt);
        history._entries.push_back(std::move(back));
        if (announce)
            RaiseShown(window, history._entries.back().Source);
    });
}

void UiNavigationHistory::NotifyHidden(TweenWindow& window, bool suspend)
{
    Guard("NotifyHidden", [&] {
        History& history = *g_history;
        PurgeDestroyed(history);
        const auto entry = FindEntry(history, window);
        if (entry == history._entries.end())
            return;
        if (suspend)
        {
            // Suspending is not a close: the entry keeps its place, and the last closed window and
            // a pending announcement stay as they were.
            entry->Suspended = true;
            return;
        }
        const std::string name = window.UiName();
        // Order and source are read before the erase, which destroys the entry.
        const int order = entry->Order;
        history._lastHiddenSource = std::move(entry->Source);
        history._entries.erase(entry);
        history._lastHiddenName = name;
        history._lastHiddenWindow = engine::Ref<TweenWindow>(&window);
        if (!window.AnnounceUnderlyingOnClose())
            return;
        history._pendingClosedWindow = engine::Ref<TweenWindow>(&window);
        history._pendingClosedName = name;
        history._pendingClosedOrder = order;
        history._pendingVersion = history._version;
        // No hide tween will run to report the end of the hide.
        if (!window.gameObject().activeSelf())
            NotifyHideCompleted(window);
    });
}

void UiNavigationHistory::NotifyHideCompleted(TweenWindow& window)
{
    Guard("NotifyHideCompleted", [&] {
        History& history = *g_history;
        // Ignores hide ends of other windows, and a repeated one for the same window, because the
        // slot is emptied below.
        if (history._pendingClosedWindow.TryGet() != &window)
            return;
        std::string closedName = std::exchange(history._pendingClosedName, std::string());
        history._pendingClosedWindow = nullptr;
        if (history._version != history._pendingVersion)
            return;
        ReannounceNextFrame(history._pendingVersion, std::move(closedName), history._pendingClosedOrder)
            .Forget();
    });
}

void UiNavigationHistory::ReportInteraction(TweenWindow& window, UiAnalyticsAction action)
{
    Guard("ReportInteraction", [&] {
        History& history = *g_history;
        PurgeDestroyed(history);
        std::string source;
        // The stored source is preferred. The last closed window is recognised by its handle,
        // since a press can be reported after NotifyHidden has dropped the entry.
        if (const auto entry = FindEntry(history, window); entry != history._entries.end())
            source = entry->Source;
        else if (history._lastHiddenWindow.TryGet() == &window)
            source = history._lastHiddenSource;
        else
            source = DeriveSource(history);
        Raise(UiInteractionEvent(window.UiName(), window.UiType(), std::move(source), action));
    });
}

void UiNavigationHistory::NotifyRemoved(TweenWindow& window)
{
    Guard("NotifyRemoved", [&] {
        History& history = *g_history;
        // Unlike a close, this leaves the last closed window alone, so the removed one doesn't
        // become a source, and no announcement is started.
        if (const auto entry = FindEntry(history, window); entry != history._entries.end())
            history._entries.erase(entry);
    });
}

void UiNavigationHistory::SetReporterReady(bool ready)
{
    History& history = *g_history;
    history._reporterReady = ready;
    if (!ready || history._buffer.empty())
        return;
    // The buffer is swapped out first, so handlers that call back into this class can't change the
    // list being walked. Each raise has its own Guard, so an ordinary exception from one doesn't
    // hold back the rest.
    const std::vector<PendingRaise> buffered = std::exchange(history._buffer, {});
    for (const PendingRaise& raise : buffered)
        Guard("SetReporterReady", [&] { Deliver(raise); });
}

void UiNavigationHistory::ResetStatics()
{
    Reset(*g_history);
}

}
