/*
 * Works out a countdown from its stored end: Refresh subtracts the given time from
 * _targetDateTime, while AddTime and a paused Update move that end. Start, TryGet and Remove pass
 * through to the TimersManager table, and the conversions at the bottom turn timers into their
 * saved form and back. The remaining seconds are a cached result, only as fresh as the last
 * Refresh.
 */
#include "foundation/timers/Timer.h"

#include "foundation/timers/TimersManager.h"

namespace snowsling
{

Timer::Timer(std::string key, float duration) : Timer(std::move(key), duration, engine::DateTime::Now()) {}

Timer::Timer(std::string key, float duration, engine::DateTime startDateTime)
    : _key(std::move(key)), _startDateTime(startDateTime), _duration(duration),
      _targetDateTime(startDateTime.AddSeconds(duration)), _secondsRemaining(duration)
{
}

Timer::Timer(const NrbfTimerRecord& saved)
    : _key(saved.key), _startDateTime(saved.startDateTime), _duration(saved.duration),
      _targetDateTime(saved.targetDateTime), _isCompleted(saved.isCompleted), _isPaused(saved.isPaused),
      _secondsRemaining(saved.duration)
{
}

std::shared_ptr<Timer> Timer::Start(std::string key, float duration)
{
    // Has to come first: Add refuses a key that is already held, and the next line moves `key`
    // away.
    TimersManager::Remove(key);
    auto timer = std::make_shared<Timer>(std::move(key), duration);
    TimersManager::Add(timer);
    return timer;
}

std::shared_ptr<Timer> Timer::TryGet(std::string_view key)
{
    return TimersManager::TryGetTimer(key);
}

void Timer::Remove(std::string_view key)
{
    TimersManager::Remove(key);
}

void Timer::Stop(bool remove)
{
    if (remove)
        TimersManager::Remove(_key);
}

void Timer::AddTime(float seconds)
{
    _targetDateTime = _targetDateTime.AddSeconds(seconds);
    // Not Update: a paused timer would gain one more second for a tick that did not happen.
    Refresh(engine::DateTime::Now());
}

void Timer::Pause(bool on)
{
    _isPaused = on;
}

void Timer::Update(engine::DateTime now)
{
    if (_isPaused)
    {
        // Keeps the remaining time where it was while the clock runs on.
        _targetDateTime = _targetDateTime.AddSeconds(1.0);
        return;
    }
    Refresh(now);
}

void Timer::Complete()
{
    if (_isCompleted)
        return;
    // Marked before raising, so a handler that calls Complete() again stops at the check above.
    _isCompleted = true;
    OnCompleted.Invoke(_secondsRemaining);
}

void Timer::Refresh(engine::DateTime now)
{
    // Only the difference is narrowed to float, not the dates. An end at 12:00:30 seen at 12:00:45
    // gives -15.
    _secondsRemaining = static_cast<float>((_targetDateTime - now).TotalSeconds());
    OnUpdated.Invoke(_secondsRemaining);
}

NrbfTimerRecord Timer::ToRecord() const
{
    return {_key, _startDateTime, _duration, _targetDateTime, _isCompleted, _isPaused};
}

NrbfTimerArray BinaryLegacyTraits<TimerList>::ToNrbf(const TimerList& timers)
{
    NrbfTimerArray graph;
    graph.reserve(timers.size());
    for (const std::shared_ptr<Timer>& timer : timers)
    {
        // A null timer still takes a slot, so positions in the saved array match those in the
        // list.
        if (timer)
            graph.emplace_back(timer->ToRecord());
        else
            graph.emplace_back();
    }
    return graph;
}

TimerList BinaryLegacyTraits<TimerList>::FromNrbf(NrbfTimerArray graph)
{
    TimerList timers;
    timers.reserve(graph.size());
    for (const std::optional<NrbfTimerRecord>& record : graph)
        timers.push_back(record ? std::make_shared<Timer>(*record) : nullptr);
    return timers;
}

}
