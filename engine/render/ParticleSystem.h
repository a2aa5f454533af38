#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

enum class ParticleSystemStopBehavior
{
    StopEmitting,
    StopEmittingAndClear
};

/// What a system does once it has finished: played, then no longer emitting and with no
/// particle left.
enum class ParticleSystemStopAction
{
    None,
    /// Deactivates the system's object.
    Disable,
    /// Destroys the system's object (at the end of the frame).
    Destroy,
    /// Calls OnParticleSystemStopped on the components of the object that implement
    /// IParticleSystemStoppedHandler and are enabled and active.
    Callback
};

/// Where live particles are kept: relative to the system's object (they move and turn with
/// it) or in the world (they stay where they were born when the object moves).
enum class ParticleSystemSimulationSpace
{
    Local,
    World
};

/// Where particles are born relative to the system's object and which way they start.
enum class ParticleSystemShapeType
{
    /// At the object's origin, along its forward (+z) axis.
    Point,
    /// Anywhere inside the radius, straight outward from the centre.
    Sphere,
    /// On the base disc (local x-y plane) of the radius, along +z spread outward by up to
    /// `angle` degrees at the rim, as the usual engines' cone does.
    Cone
};

/// A particle emitter: every particle has an age and the lifetime it was born with, and dies
/// when its age reaches it; it also has a position, velocity, size and colour for a renderer.
/// A particle is born at the object's position plus the shape's offset (in the object's axes),
/// moving at startSpeed along the shape's direction, with startSize and startColor; every step
/// moves it by its velocity and pulls it by gravityModifier × (0, -9.81, 0), exactly for the
/// step's length, so paths do not depend on the frame rate. In Local space particles follow
/// the object's moves and turns; in World space they stay where they were born.
///
/// Simulation runs at the render stage of every frame while the component is active, by the
/// frame's game time (or real time with main().useUnscaledTime) times simulationSpeed, at
/// frame resolution: particles born in a frame start at age 0. While playing, the system's
/// time runs from 0 to duration; it emits rateOverTime particles per second and its bursts
/// at their times; at the end it starts over when looping, else stops emitting. A system
/// that was played and has finished runs its stop action once, in that same render stage.
///
/// While emitting it also emits rateOverDistance particles per world unit its object moved
/// since the previous render stage (straight-line distance between the two positions, not
/// scaled by simulationSpeed). The first render stage after the system becomes active or
/// starts playing from a stop only records the position, so a pooled effect placed after
/// it was played does not spray particles along the jump.
///
/// "With children" calls act on this system and the systems of active objects below it.
/// Becoming active plays when playOnAwake; becoming inactive stops and clears at once
/// (without a stop action).
class ParticleSystem final : public Component
{
public:
    struct MainModule
    {
        /// Seconds of one emission cycle; values below 0.05 act as 0.05.
        float duration = 5.0f;
        bool looping = true;
        /// Seconds a particle born from now on lives.
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
        /// Share of the world's gravity (0, -9.81, 0) that pulls the particles.
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    };

    /// Off acts as Point.
    struct ShapeModule
    {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        /// World units; negative acts as 0.
        float radius = 1.0f;
        /// Degrees, 0..90 (clamped): the cone's opening at its rim.
        float angle = 25.0f;
    };

    /// Multiplies each particle's start colour by a blend from `start` (at birth) to `end`
    /// (at death) by its age over its lifetime; the default fades alpha out.
    struct ColorOverLifetimeModule
    {
        bool enabled = false;
        Color start = Color::white;
        Color end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    };

    /// One live particle. Position and velocity are in the simulation space: world units,
    /// relative to the object's position and rotation (its scale does not apply) in Local.
    struct Particle
    {
        float age = 0.0f;
        float lifetime = 0.0f;
        Vector3 position;
        Vector3 velocity;
        float startSize = 1.0f;
        Color startColor = Color::white;
    };

    struct Burst
    {
        /// Seconds into the cycle.
        float time = 0.0f;
        int count = 30;
        /// Times it fires per cycle (at least once), repeatInterval seconds apart.
        int cycleCount = 1;
        float repeatInterval = 0.01f;
    };

    struct EmissionModule
    {
        /// Off: neither the rate nor the bursts emit; Emit() still does.
        bool enabled = true;
        float rateOverTime = 10.0f;
        /// Particles per world unit the object moves while emitting.
        float rateOverDistance = 0.0f;
        std::vector<Burst> bursts;
    };

    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    EmissionModule& emission() { return _emission; }
    const EmissionModule& emission() const { return _emission; }
    ShapeModule& shape() { return _shape; }
    const ShapeModule& shape() const { return _shape; }
    ColorOverLifetimeModule& colorOverLifetime() { return _colorOverLifetime; }
    const ColorOverLifetimeModule& colorOverLifetime() const { return _colorOverLifetime; }

    /// Seeds the system's own random stream (shape offsets and directions) and starts it over.
    /// The stream is the engine's Random generator with its own state, so particles never
    /// shift the process's random sequence; a system that is never seeded uses a fixed seed.
    void SetRandomSeed(int seed);

    /// Starts a stopped system from time 0 (keeping live particles) or resumes a paused one.
    void Play(bool withChildren = true);
    /// Stops emitting; the live particles run out, or vanish with StopEmittingAndClear.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes time and particles until Play; nothing for a system that is not alive.
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Adds `count` particles at once (up to maxParticles), playing or not.
    void Emit(int count);
    /// Fast-forwards by `t` seconds of the system's own time (simulationSpeed does not apply)
    /// and leaves it paused there, as usual engines do; Play resumes it. With `restart`, the
    /// system first starts over: particles cleared, time 0, bursts re-armed. Without it, a
    /// playing or paused system goes on from where it is and a stopped one starts from time 0
    /// keeping its live particles, as Play would. The time is stepped at the fixed step
    /// (Time::fixedDeltaTime, coarser beyond 10,000 steps), so particles born during it age
    /// and die as in play. No distance is travelled. A system left without particles and
    /// not playing (a finished one-shot) is stopped, not paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    /// Playing (paused included) or holding live particles, here or (withChildren) below.
    /// Hides Object::IsAlive (the destroy mark); call system.Object::IsAlive() for that.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isEmitting() const { return _playing && !_paused && !_emissionDone; }
    /// Not playing, not paused and without particles.
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds into the current cycle.
    float time() const { return _time; }
    /// The live particles, oldest first, valid until the next simulation step or change.
    const std::vector<Particle>& particles() const { return _particles; }
    /// A particle's position in the world (its simulation space taken into account).
    Vector3 WorldPosition(const Particle& particle) const;
    /// A particle's colour now: its start colour, times colour over lifetime when enabled.
    Color CurrentColor(const Particle& particle) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderSystem;

    std::vector<ParticleSystem*> Targets(bool withChildren) const;
    void Restart();
    void AddParticles(int count);
    Particle Born();
    void Move(float seconds);
    /// The render stage's step: simulate this frame, then the stop action when finished.
    void AdvanceFrame();
    void Step(float seconds);
    void SimulateSelf(float t, bool restart);
    void EmitOverTime(float seconds);
    /// Emits for the distance the object moved since the last call; the first call after
    /// ForgetPosition only records where it is.
    void EmitOverDistance(bool emitting);
    void ForgetPosition() { _hasLastPosition = false; }
    void RunStopAction();

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    ColorOverLifetimeModule _colorOverLifetime;
    Random::State _random{};
    bool _randomSeeded = false;
    std::vector<Particle> _particles;
    std::vector<int> _burstsFired;
    float _time = 0.0f;
    float _rateRemainder = 0.0f;
    float _distanceRemainder = 0.0f;
    Vector3 _lastPosition;
    bool _hasLastPosition = false;
    bool _playing = false;
    bool _paused = false;
    bool _emissionDone = false;
    bool _stopActionPending = false;
};

}
