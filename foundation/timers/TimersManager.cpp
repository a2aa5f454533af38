/*
 * Holds the table of timers, drives them about once a second and carries them over between runs
 * through BinaryLegacy. TryGetTimer, Add and Remove go through Instance(), which makes the manager
 * on first use and loads the saved table before handing it out. TickRoutine then calls Tick, which
 * first updates the held timers and afterwards completes those that have run out. Pausing and
 * quitting save the table. _removals links Remove to Tick, so a pass notices that a listener took
 * a timer out.
 */
#include "foundation/timers/TimersManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

constexpr std::string_view kLogPrefix = "[Timers Manager]: ";

// Lives outside the component, so the quit mark outlasts the manager object.
struct TimersManagerState
{
    engine::Ref<TimersManager> _instance;
    /// Set by the quit save; no manager is made after it.
    bool _quitSaved = false;
};

engine::ProcessState<TimersManagerState> g_state;

void LogFailure(std::string_view message)
{
    engine::Debug::LogError(std::string(kLogPrefix) + std::string(message));
}

}

TimersManager* TimersManager::Instance()
{
    TimersManagerState& state = *g_state;
    if (TimersManager* live = state._instance.TryGetAlive())
        return live;
    // Bars creation only; a manager that is still alive has already been returned above.
    if (!engine::Application::isPlaying() || state._quitSaved)
    {
        LogFailure("cannot create the manager outside the running game");
        return nullptr;
    }
    engine::GameObject& host = engine::GameObject::Create("timers_manager");
    engine::SceneManager::DontDestroyOnLoad(host);
    engine::Debug::Log(std::string(kLogPrefix) + "Create Instance");
    // Adding the component starts its tick, whose first pass finds no timers yet.
    TimersManager& manager = host.AddComponent<TimersManager>();
    // Set before Load(), so an Instance() call made during loading would find this manager instead
    // of making a second one.
    state._instance = &manager;
    manager.Load();
    return &manager;
}

std::shared_ptr<Timer> TimersManager::TryGetTimer(std::string_view key)
{
    TimersManager* manager = Instance();
    if (manager == nullptr)
        return nullptr;
    const auto found = manager->Find(key);
    return found == manager->_timers.end() ? nullptr : *found;
}

bool TimersManager::Add(std::shared_ptr<Timer> timer)
{
    ENGINE_ASSERT_MSG(timer != nullptr, "TimersManager::Add needs a timer");
    TimersManager* manager = Instance();
    if (manager == nullptr)
        return false;
    // Keeps keys unique, which Find relies on when it returns the first match. To replace a timer,
    // remove the old one first, as Timer::Start does.
    if (manager->Find(timer->key()) != manager->_timers.end())
    {
        LogFailure("a timer with the key \"" + timer->key() + "\" is already held");
        return false;
    }
    manager->_timers.push_back(std::move(timer));
    return true;
}

void TimersManager::Remove(const Timer& timer)
{
    Remove(timer.key());
}

void TimersManager::Remove(std::string_view key)
{
    TimersManager* manager = Instance();
    if (manager == nullptr)
        return;
    if (const auto found = manager->Find(key); found != manager->_timers.end())
    {
        // `key` may point into the timer erased here, since Timer::Stop passes its own _key, so it
        // must not be read after this line.
        manager->_timers.erase(found);
        ++manager->_removals;
    }
}

void TimersManager::Complete(Timer& timer)
{
    timer.Complete();
}

void TimersManager::OnEnable()
{
    // A cancelled source cannot be used again, so each enable makes a new one.
    _tickCancellation.emplace();
    TickRoutine(_tickCancellation->Token()).Forget();
}

void TimersManager::OnDisable()
{
    // A cancelled routine never resumes, so it cannot reach this object once it is gone.
    if (_tickCancellation)
        _tickCancellation->Cancel();
    _tickCancellation.reset();
}

void TimersManager::OnApplicationPause(bool paused)
{
    if (paused)
        Save();
}

void TimersManager::OnApplicationQuit()
{
    Save();
    // Set before Destroy, so a timer call that arrives once this object is gone gets null or false
    // and does not bring up a new manager.
    g_state->_quitSaved = true;
    Destroy(gameObject());
}

namespace
{

// A damaged file can hold dates at the very ends of the calendar, where pausing (a second per
// tick) or AddTime would step past the last representable date.
bool HasWorkableDates(const Timer& timer)
{
    // One hundred years in seconds; at one second per tick, a paused timer would need a century to
    // use it up.
    constexpr double kMarginSeconds = 100.0 * 365.25 * 24 * 3600;
    const auto workable = [](const engine::DateTime& date) {
        return (date - engine::DateTime::MinValue).TotalSeconds() > kMarginSeconds &&
               (engine::DateTime::MaxValue - date).TotalSeconds() > kMarginSeconds;
    };
    return std::isfinite(timer.duration()) && workable(timer.startDateTime()) &&
           workable(timer.TargetDateTime());
}

}

void TimersManager::Load()
{
    if (!BinaryLegacy::IsSaveExists(SAVE_NAME))
        return;
    const engine::DateTime now = engine::DateTime::Now();
    std::optional<TimerList> loaded = BinaryLegacy::Load<TimerList>(SAVE_NAME);
    if (!loaded)
        return;
    _timers.clear();
    // Stops at the first entry it cannot accept and keeps those before it: if index 2 of five is
    // empty, only timers 0 and 1 are held.
    for (std::size_t i = 0; i < loaded->size(); ++i)
    {
        std::shared_ptr<Timer>& timer = (*loaded)[i];
        if (timer == nullptr)
        {
            LogFailure("the saved timer at index " + std::to_string(i) + " is empty");
            return;
        }
        if (!HasWorkableDates(*timer))
        {
            LogFailure("the saved timer \"" + timer->key() + "\" has dates out of range");
            return;
        }
        if (Find(timer->key()) != _timers.end())
        {
            LogFailure("a timer with the key \"" + timer->key() + "\" is saved twice");
            return;
        }
        _timers.push_back(timer);
        // Must precede Update, which would only shift the end of a paused timer and leave its
        // remaining time at the full duration. The time away therefore counts even for a timer
        // saved while paused. One that ran out meanwhile gets 0 or less here, and its completion
        // is left to Tick.
        timer->Pause(false);
        timer->Update(now);
    }
}

bool TimersManager::Save() const
{
    return BinaryLegacy::Save(_timers, SAVE_NAME);
}

void TimersManager::Tick()
{
    const engine::DateTime now = engine::DateTime::Now();
    // Listeners may start, remove or stop timers while we walk, so we walk a copy and skip a
    // timer that has left the table since: a timer replaced by Start must not reach its old
    // listeners again.
    const TimerList snapshot = _timers;
    const std::uint64_t removalsBefore = _removals;
    const auto stillHeld = [&](const std::shared_ptr<Timer>& timer) {
        // Add only appends, so without a removal the whole snapshot is still held and the search
        // can be skipped.
        if (_removals == removalsBefore)
            return true;
        const auto found = Find(timer->key());
        // Compares the object as well, because another timer may now be held under the same key.
        return found != _timers.end() && *found == timer;
    };
    TimerList runOut;
    for (const std::shared_ptr<Timer>& timer : snapshot)
    {
        if (!stillHeld(timer))
            continue;
        engine::Guarded([&] { timer->Update(now); });
        // A completed timer that is still held comes through here on later passes too; its own
        // mark then makes Complete() do nothing.
        if (timer->SecondsRemaining() <= 0.0f)
            runOut.push_back(timer);
    }
    for (const std::shared_ptr<Timer>& timer : runOut)
    {
        if (stillHeld(timer))
            engine::Guarded([&] { timer->Complete(); });
    }
}

engine::Task<> TimersManager::TickRoutine(engine::CancellationToken token)
{
    for (;;)
    {
        Tick();
        // The delay and the one second that Timer::Update adds to a paused timer's end belong
        // together: change one and paused timers drift. Unscaled time keeps the ticks coming while
        // game time is slowed or stopped.
        co_await engine::Async::Delay(1.0f, engine::TimeKind::Unscaled, token);
    }
}

// Gives end() when the key is not held. Adding or erasing a timer can invalidate the iterator, so
// use it before the table changes.
TimerList::iterator TimersManager::Find(std::string_view key)
{
    return std::find_if(_timers.begin(), _timers.end(),
                        [key](const std::shared_ptr<Timer>& timer) { return timer->key() == key; });
}

}
