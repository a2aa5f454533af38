#pragma once

#include <concepts>

#include "foundation/toolkit/IState.h"

namespace snowsling
{

/// Holds one current state, forwards the owner's frame and physics-step work to it, and runs
/// exit and entry when the state changes. It owns neither its states nor a transition table.
///
/// The current state is already the new one while its Enter runs, so a state may call
/// SetState from its own Enter, Tick or PhysicsTick, and the change takes effect at once.
template <typename T>
requires std::derived_from<T, IState>
class StateMachine
{
public:
    T* CurrentState() const { return _currentState; }
    /// Replaces the state without running Exit or Enter.
    void SetCurrentState(T* state) { _currentState = state; }

    /// Exits the current state (if any), makes `newState` current, then enters it with `context`.
    /// A null state leaves the machine idle; the state already current exits and enters again.
    void SetState(T* newState, StateContext* context)
    {
        if (_currentState != nullptr)
            _currentState->Exit();
        _currentState = newState;
        if (newState != nullptr)
            newState->Enter(context);
    }

    void Tick(float deltaTime)
    {
        if (_currentState != nullptr)
            _currentState->Tick(deltaTime);
    }

    void PhysicsTick(float fixedDeltaTime)
    {
        if (_currentState != nullptr)
            _currentState->PhysicsTick(fixedDeltaTime);
    }

private:
    T* _currentState = nullptr;
};

}
