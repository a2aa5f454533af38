#pragma once

namespace snowsling
{

class StateContext;

/// One state of a StateMachine. The owner creates the states and decides when to change them.
class IState
{
public:
    virtual ~IState() = default;

    /// The state becomes current; `context` (may be null) carries what the owner hands over.
    virtual void Enter(StateContext* context) = 0;
    /// The state stops being current.
    virtual void Exit() = 0;
    /// Per-frame work.
    virtual void Tick(float deltaTime) = 0;
    /// Per-physics-step work.
    virtual void PhysicsTick(float fixedDeltaTime) = 0;
};

}
