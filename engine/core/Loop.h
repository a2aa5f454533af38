#pragma once

#include <cstdint>

namespace engine
{

/// Where a system plugs into the frame. Each stage runs right after the engine's own
/// work at that point of the frame:
///   FixedUpdate        after behaviours' FixedUpdate, in every fixed step (container fixed ticks)
///   PhysicsStep        the physics simulation of the fixed step
///   PhysicsCallbacks   trigger and collision notices of that step
///   FixedContinuations routines waiting for the fixed step
///   Input              this frame's input events
///   Update             after Start and behaviours' Update (container ticks)
///   Async              after queued scene operations: routines and continuations due this frame
///   Tweens             tweens and delayed calls
///   Animators          before behaviours' LateUpdate
///   LateUpdate         after behaviours' LateUpdate (container late ticks)
///   CameraRig          after late update
///   Render             after the camera rig
///   EndOfFrame         after Render, last before end-of-frame destruction: routines waiting
///                      for the end of the frame
enum class LoopStage
{
    FixedUpdate,
    PhysicsStep,
    PhysicsCallbacks,
    FixedContinuations,
    Input,
    Update,
    Async,
    Tweens,
    Animators,
    LateUpdate,
    CameraRig,
    Render,
    EndOfFrame,
    Count
};

/// A piece of the engine or game driven by the frame loop at one stage.
class ILoopSystem
{
public:
    virtual ~ILoopSystem() = default;
    virtual void RunStage(LoopStage stage) = 0;
};

/// The frame loop. One call of Frame(dt) runs, in this order:
///  1. time update: deltaTime = min(dt, maximumDeltaTime) * timeScale;
///  2. fixed steps while the accumulator holds fixedDeltaTime: behaviours' FixedUpdate,
///     the FixedUpdate, PhysicsStep, PhysicsCallbacks and FixedContinuations stages;
///  3. the Input stage;
///  4. Start of behaviours not yet started, behaviours' Update, the Update stage;
///  5. queued scene loads and unloads, the Async stage, the Tweens stage;
///  6. the Animators stage, behaviours' LateUpdate, the LateUpdate and CameraRig stages;
///  7. the Render and EndOfFrame stages, then end-of-frame destruction.
/// Behaviours run by ascending execution order key, equal keys in the order they were woken
/// (see Behaviour).
struct Loop
{
    static void Frame(float unscaledDeltaSeconds);
    /// Adds a system to a stage; systems of one stage run by ascending order, then by
    /// the order they were added. Non-owning; adding twice to a stage has no effect.
    static void AddSystem(LoopStage stage, ILoopSystem* system, int order = 0);
    static void RemoveSystem(LoopStage stage, ILoopSystem* system);
    static void RemoveSystem(ILoopSystem* system);
    static bool IsInFrame();
    /// Fixed steps run since start-up.
    static std::int64_t fixedStepCount();
    static void ResetForTests();
};

}
