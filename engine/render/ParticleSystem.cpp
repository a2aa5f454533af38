#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/IParticleSystemStoppedHandler.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

namespace
{

constexpr float kMinDuration = 0.05f;
// Bounds the cycles one step may run, for a very short looping duration and a long step.
constexpr int kMaxCyclesPerStep = 1000;
// Bounds the steps of one Simulate call; longer spans take coarser steps.
constexpr int kMaxSimulateSteps = 10000;

/// Adds `amount` to a fractional emission count and returns the whole particles it yields.
int TakeWhole(float& remainder, float amount)
{
    remainder += amount;
    const float whole = std::floor(remainder);
    remainder -= whole;
    return static_cast<int>(whole);
}

}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) const
{
    if (!withChildren)
        return {const_cast<ParticleSystem*>(this)};
    std::vector<ParticleSystem*> systems = gameObject().GetComponentsInChildren<ParticleSystem>();
    if (std::find(systems.begin(), systems.end(), this) == systems.end())
        systems.insert(systems.begin(), const_cast<ParticleSystem*>(this));
    return systems;
}

void ParticleSystem::Restart()
{
    _playing = true;
    _paused = false;
    _emissionDone = false;
    _time = 0.0f;
    _rateRemainder = 0.0f;
    _distanceRemainder = 0.0f;
    _burstsFired.assign(_emission.bursts.size(), 0);
    _stopActionPending = true;
    ForgetPosition();
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
    {
        // A paused system that was playing just resumes.
        system->_paused = false;
        if (!system->_playing)
            system->Restart();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    for (ParticleSystem* system : Targets(withChildren))
    {
        system->_playing = false;
        system->_paused = false;
        system->_time = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            system->_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
    {
        if (system->IsAlive(false))
            system->_paused = true;
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
        system->_particles.clear();
}

void ParticleSystem::Emit(int count)
{
    AddParticles(count);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart)
{
    for (ParticleSystem* system : Targets(withChildren))
        system->SimulateSelf(t, restart);
}

void ParticleSystem::SimulateSelf(float t, bool restart)
{
    if (restart)
    {
        _particles.clear();
        Restart();
    }
    else if (!_playing)
    {
        Restart();
    }
    _paused = false;
    float left = std::isfinite(t) ? std::max(t, 0.0f) : 0.0f;
    const float fixedStep = std::max(Time::fixedDeltaTime(), 1e-4f);
    const float step = std::max(fixedStep, left / static_cast<float>(kMaxSimulateSteps));
    while (left > 0.0f)
    {
        const float s = std::min(step, left);
        Step(s);
        left -= s;
    }
    _paused = IsAlive(false);
}

void ParticleSystem::AddParticles(int count)
{
    const int room = std::max(_main.maxParticles, 0) - particleCount();
    const int n = std::min(count, room);
    for (int i = 0; i < n; ++i)
        _particles.push_back({0.0f, _main.startLifetime});
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    for (const ParticleSystem* system : Targets(withChildren))
    {
        if (system->_playing || system->_paused || !system->_particles.empty())
            return true;
    }
    return false;
}

void ParticleSystem::OnEnable()
{
    RenderSystem::Add(*this);
    ForgetPosition();
    if (_main.playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    RenderSystem::Remove(*this);
    _playing = false;
    _paused = false;
    _time = 0.0f;
    _particles.clear();
    _stopActionPending = false;
}

void ParticleSystem::AdvanceFrame()
{
    // Whether it emitted over this frame is decided before the step can end the cycle.
    const bool emitting = isEmitting() && _emission.enabled;
    const float dt = _main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Step(dt * std::max(_main.simulationSpeed, 0.0f));
    EmitOverDistance(emitting);
    if (_stopActionPending && isStopped())
    {
        _stopActionPending = false;
        RunStopAction();
    }
}

void ParticleSystem::EmitOverDistance(bool emitting)
{
    const Vector3 position = transform().position();
    const float moved = _hasLastPosition ? Vector3::Distance(position, _lastPosition) : 0.0f;
    _lastPosition = position;
    _hasLastPosition = true;
    if (emitting && moved > 0.0f)
        AddParticles(TakeWhole(_distanceRemainder, std::max(_emission.rateOverDistance, 0.0f) * moved));
}

void ParticleSystem::Step(float seconds)
{
    if (_paused || !(seconds > 0.0f))
        return;
    for (Particle& p : _particles)
        p.age += seconds;
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing && !_emissionDone)
        EmitOverTime(seconds);
    if (_playing && _emissionDone && _particles.empty())
        _playing = false;
}

void ParticleSystem::EmitOverTime(float seconds)
{
    const float duration = std::max(_main.duration, kMinDuration);
    if (_burstsFired.size() != _emission.bursts.size())
        _burstsFired.resize(_emission.bursts.size(), 0);
    float remaining = seconds;
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle)
    {
        const float toEnd = std::max(duration - _time, 0.0f);
        const bool reachesEnd = remaining >= toEnd;
        const float step = reachesEnd ? toEnd : remaining;
        const float newTime = reachesEnd ? duration : _time + step;
        if (_emission.enabled)
        {
            AddParticles(TakeWhole(_rateRemainder, std::max(_emission.rateOverTime, 0.0f) * step));
            for (std::size_t i = 0; i < _emission.bursts.size(); ++i)
            {
                const Burst& burst = _emission.bursts[i];
                const int cycles = std::max(burst.cycleCount, 1);
                while (_burstsFired[i] < cycles)
                {
                    const float at = burst.time + static_cast<float>(_burstsFired[i]) * burst.repeatInterval;
                    if (at > newTime || at > duration)
                        break;
                    AddParticles(burst.count);
                    ++_burstsFired[i];
                }
            }
        }
        remaining -= step;
        _time = newTime;
        if (!reachesEnd)
            return;
        if (!_main.looping)
        {
            _emissionDone = true;
            return;
        }
        _time = 0.0f;
        std::fill(_burstsFired.begin(), _burstsFired.end(), 0);
        if (remaining <= 0.0f)
            return;
    }
}

void ParticleSystem::RunStopAction()
{
    switch (_main.stopAction)
    {
    case ParticleSystemStopAction::None:
        break;
    case ParticleSystemStopAction::Disable:
        gameObject().SetActive(false);
        break;
    case ParticleSystemStopAction::Destroy:
        Object::Destroy(&gameObject());
        break;
    case ParticleSystemStopAction::Callback:
    {
        // Handlers may disable or destroy each other (or unload the scene): each is checked
        // again through a handle just before its call.
        std::vector<std::pair<Ref<Component>, IParticleSystemStoppedHandler*>> handlers;
        for (const auto& component : gameObject().components())
        {
            if (auto* handler = dynamic_cast<IParticleSystemStoppedHandler*>(component.get()))
                handlers.emplace_back(Ref<Component>(component.get()), handler);
        }
        for (const auto& [component, handler] : handlers)
        {
            const Component* alive = component.TryGetAlive();
            if (alive != nullptr && alive->IsEnabledAndActive())
                Guarded([&] { handler->OnParticleSystemStopped(); });
        }
        break;
    }
    }
}

}
