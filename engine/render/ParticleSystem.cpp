/*
 * Emits, moves and retires particles. AdvanceFrame plays a system by frame time and Simulate runs
 * it over a given span; both go through Step, which moves particles, removes expired ones and then
 * emits by rate and bursts. Emission over distance is added by AdvanceFrame alone, since it needs
 * the object's real movement. Births all pass through AddParticles, which enforces the particle
 * limit and draws from the system's own random stream. The playing, paused and emission-done flags
 * are separate: a system that has finished emitting still counts as playing until its last
 * particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/IParticleSystemStoppedHandler.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

namespace
{

// Floor for the cycle length, so a zero duration cannot make looping cycles that use up no time.
constexpr float kMinDuration = 0.05f;
// Bounds the cycles one step may run, for a very short looping duration and a long step.
constexpr int kMaxCyclesPerStep = 1000;
// Bounds the steps of one Simulate call; longer spans take coarser steps.
constexpr int kMaxSimulateSteps = 10000;
// The world's default gravity. Render does not link physics, and a scene that changes
// physics' gravity is not known to want its sparks to follow.
constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
// Systems never given a seed all start from this same state.
constexpr int kUnseededSeed = 0x5A12C1E;
// tan() of the cone's opening turns over at 90 degrees.
constexpr float kMaxConeAngle = 89.0f;

/// Draws from the engine's Random with a stream of its own: the process's sequence is put
/// back afterwards, so effects never change what the game's own draws give.
class OwnRandomStream
{
public:
    // Holds a reference to the caller's state, which must outlive this object. The process's state
    // is saved before it is replaced.
    explicit OwnRandomStream(Random::State& own) : _own(own), _saved(Random::GetState())
    {
        Random::SetState(_own);
    }
    ~OwnRandomStream()
    {
        // Stores how far the stream has got, so the next batch continues it instead of repeating
        // the same draws.
        _own = Random::GetState();
        Random::SetState(_saved);
    }
    // A copy would restore the process's state a second time, undoing draws made in between.
    OwnRandomStream(const OwnRandomStream&) = delete;
    OwnRandomStream& operator=(const OwnRandomStream&) = delete;

private:
    Random::State& _own;
    Random::State _saved;
};

Random::State StateForSeed(int seed)
{
    const Random::State saved = Random::GetState();
    Random::InitState(seed);
    const Random::State state = Random::GetState();
    Random::SetState(saved);
    return state;
}

/// Adds `amount` to a fractional emission count and returns the whole particles it yields.
int TakeWhole(float& remainder, float amount)
{
    // With 0.25 left over and 1.5 added, the sum 1.75 yields one particle and carries 0.75 on, so
    // low rates still emit over many short frames.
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
    // Makes sure a call always reaches this system itself, even when the search leaves it out.
    if (std::find(systems.begin(), systems.end(), this) == systems.end())
        systems.insert(systems.begin(), const_cast<ParticleSystem*>(this));
    return systems;
}

// Begins a new run from time zero but keeps living particles; a caller that wants none clears them
// first. It also arms the stop action again, so each run can trigger it once.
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
        // With plain StopEmitting the particles live on: Step keeps moving and ageing them without
        // _playing. Lifting the pause is part of this, as a paused Step does nothing.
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
        // Paused counts as alive in IsAlive, so pausing an idle system would make it look alive
        // with nothing to show.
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
    // Step returns at once while paused, so the pause is lifted for the run.
    _paused = false;
    // Negative, infinite and NaN spans count as zero, so the loop below ends.
    float left = std::isfinite(t) ? std::max(t, 0.0f) : 0.0f;
    const float fixedStep = std::max(Time::fixedDeltaTime(), 1e-4f);
    // With a fixed step of 0.02, a span of 10 seconds uses 0.02, while 400 seconds uses 400 /
    // 10000 = 0.04.
    const float step = std::max(fixedStep, left / static_cast<float>(kMaxSimulateSteps));
    while (left > 0.0f)
    {
        const float s = std::min(step, left);
        Step(s);
        left -= s;
    }
    // Leaves the result frozen, so later frames do not move it on until Play or Stop lifts the
    // pause.
    _paused = IsAlive(false);
}

void ParticleSystem::SetRandomSeed(int seed)
{
    _random = StateForSeed(seed);
    _randomSeeded = true;
}

void ParticleSystem::AddParticles(int count)
{
    // With a limit of 100 and 95 alive, a request for 20 adds 5 and the rest are lost, not
    // postponed. Lowering the limit below the living count makes this negative: births stop, but
    // nothing is removed.
    const int room = std::max(_main.maxParticles, 0) - particleCount();
    const int n = std::min(count, room);
    if (n <= 0)
        return;
    if (!_randomSeeded)
        SetRandomSeed(kUnseededSeed);
    OwnRandomStream stream(_random);
    for (int i = 0; i < n; ++i)
        _particles.push_back(Born());
}

ParticleSystem::Particle ParticleSystem::Born()
{
    // Offset and direction in the object's axes (rotation only, as the simulation space).
    Vector3 offset = Vector3::zero;
    Vector3 direction = Vector3::forward;
    const float radius = std::max(_shape.radius, 0.0f);
    if (_shape.enabled && _shape.shapeType == ParticleSystemShapeType::Sphere)
    {
        const Vector3 p = Random::insideUnitSphere();
        offset = p * radius;
        // Too near the centre there is no usable direction, so forward is kept.
        if (p.sqrMagnitude() > 1e-12f)
            direction = p.normalized();
    }
    else if (_shape.enabled && _shape.shapeType == ParticleSystemShapeType::Cone)
    {
        const Vector2 c = Random::insideUnitCircle();
        offset = Vector3(c.x, c.y, 0.0f) * radius;
        // Straight at the centre, tilted by the full angle at the rim.
        const float spread = std::tan(std::clamp(_shape.angle, 0.0f, kMaxConeAngle) * Mathf::Deg2Rad);
        // At 45 degrees the spread is 1: a rim point (1, 0) gives (1, 0, 1), tilted by 45 degrees,
        // and a point halfway out gives (0.5, 0, 1), about 27 degrees.
        direction = Vector3(c.x * spread, c.y * spread, 1.0f).normalized();
    }
    Particle particle;
    particle.lifetime = _main.startLifetime;
    particle.startSize = _main.startSize;
    particle.startColor = _main.startColor;
    if (_main.simulationSpace == ParticleSystemSimulationSpace::World)
    {
        // World particles take the object's pose at birth only, so they stay behind when it moves.
        // Local ones keep object axes and are placed by WorldPosition.
        const Quaternion rotation = transform().rotation();
        particle.position = transform().position() + rotation * offset;
        particle.velocity = rotation * direction * _main.startSpeed;
    }
    else
    {
        particle.position = offset;
        particle.velocity = direction * _main.startSpeed;
    }
    return particle;
}

void ParticleSystem::Move(float seconds)
{
    Vector3 gravity = kGravity * _main.gravityModifier;
    // Local particles store velocity in the object's axes, so the world pull is turned into them;
    // otherwise a tilted object would have its particles fall sideways.
    if (_main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = Quaternion::Inverse(transform().rotation()) * gravity;
    // Exact for a constant pull, so the path does not depend on the step length.
    const Vector3 fall = gravity * (0.5f * seconds * seconds);
    const Vector3 gain = gravity * seconds;
    for (Particle& p : _particles)
    {
        p.age += seconds;
        // Uses the velocity from before this step's gain, as the fall term already covers the
        // gain's share. From rest, one second drops 4.905 units, in one step or in two halves.
        p.position = p.position + p.velocity * seconds + fall;
        p.velocity = p.velocity + gain;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const
{
    if (_main.simulationSpace == ParticleSystemSimulationSpace::World)
        return particle.position;
    return transform().position() + transform().rotation() * particle.position;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const
{
    if (!_colorOverLifetime.enabled)
        return particle.startColor;
    // A particle without a lifetime takes the end colour, which avoids dividing by zero.
    const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return particle.startColor * Color::Lerp(_colorOverLifetime.start, _colorOverLifetime.end, t);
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
    // Being disabled drops the pending stop action, so it does not run for a run cut short this
    // way.
    _stopActionPending = false;
}

void ParticleSystem::AdvanceFrame()
{
    // Whether it emitted over this frame is decided before the step can end the cycle.
    const bool emitting = isEmitting() && _emission.enabled;
    const float dt = _main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A negative speed becomes zero, for which Step does nothing.
    Step(dt * std::max(_main.simulationSpeed, 0.0f));
    EmitOverDistance(emitting);
    if (_stopActionPending && isStopped())
    {
        // Cleared before the action runs, because a callback may call Play, which arms it again
        // for the new run; clearing afterwards would lose that.
        _stopActionPending = false;
        RunStopAction();
    }
}

void ParticleSystem::EmitOverDistance(bool emitting)
{
    const Vector3 position = transform().position();
    const float moved = _hasLastPosition ? Vector3::Distance(position, _lastPosition) : 0.0f;
    // Recorded even when nothing is emitted, so distance covered while idle does not come out as a
    // burst later.
    _lastPosition = position;
    _hasLastPosition = true;
    if (emitting && moved > 0.0f)
        AddParticles(TakeWhole(_distanceRemainder, std::max(_emission.rateOverDistance, 0.0f) * moved));
}

void ParticleSystem::Step(float seconds)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (_paused || !(seconds > 0.0f))
        return;
    // Moving and removing come before emission: newborn particles are not aged by the step that
    // made them, and expired ones free their room under the limit.
    Move(seconds);
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing && !_emissionDone)
        EmitOverTime(seconds);
    // A looping system never sets _emissionDone, so it plays until stopped.
    if (_playing && _emissionDone && _particles.empty())
        _playing = false;
}

void ParticleSystem::EmitOverTime(float seconds)
{
    const float duration = std::max(_main.duration, kMinDuration);
    // The burst list may have changed length since Restart; counts already kept stay and new
    // bursts start at zero.
    if (_burstsFired.size() != _emission.bursts.size())
        _burstsFired.resize(_emission.bursts.size(), 0);
    float remaining = seconds;
    // Each pass covers the time up to the end of the cycle. With a duration of 1, time 0.9 and a
    // step of 0.3, the first pass uses 0.1 and a looping system spends 0.2 in the next cycle.
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle)
    {
        const float toEnd = std::max(duration - _time, 0.0f);
        const bool reachesEnd = remaining >= toEnd;
        const float step = reachesEnd ? toEnd : remaining;
        // Set to the duration itself rather than a sum, so rounding cannot miss a burst due right
        // at the end.
        const float newTime = reachesEnd ? duration : _time + step;
        // Time runs on while emission is off but bursts are not counted, so switching it on
        // mid-cycle fires those already due.
        if (_emission.enabled)
        {
            AddParticles(TakeWhole(_rateRemainder, std::max(_emission.rateOverTime, 0.0f) * step));
            for (std::size_t i = 0; i < _emission.bursts.size(); ++i)
            {
                const Burst& burst = _emission.bursts[i];
                const int cycles = std::max(burst.cycleCount, 1);
                // One long step can cover several repeats: three cycles from time 0 at an interval
                // of 0.01 all fire in a first step of 0.02.
                while (_burstsFired[i] < cycles)
                {
                    const float at = burst.time + static_cast<float>(_burstsFired[i]) * burst.repeatInterval;
                    if (at > newTime || at > duration)
                        break;
                    AddParticles(burst.count);
                    // Counted even if the limit left no room, which also lets the loop end.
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
            // Only emission ends here; Step clears _playing once no particles are left.
            _emissionDone = true;
            return;
        }
        _time = 0.0f;
        std::fill(_burstsFired.begin(), _burstsFired.end(), 0);
        // A step ending exactly on the boundary leaves the new cycle's first bursts to the next
        // step.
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
        // Handlers are collected first, since one may add or remove components and upset a loop
        // over the live list.
        for (const auto& component : gameObject().components())
        {
            if (auto* handler = dynamic_cast<IParticleSystemStoppedHandler*>(component.get()))
                handlers.emplace_back(Ref<Component>(component.get()), handler);
        }
        for (const auto& [component, handler] : handlers)
        {
            const Component* alive = component.TryGetAlive();
            // Handlers that are disabled or on an inactive object are passed over, including those
            // an earlier handler has just switched off.
            if (alive != nullptr && alive->IsEnabledAndActive())
                Guarded([&] { handler->OnParticleSystemStopped(); });
        }
        break;
    }
    }
}

}
