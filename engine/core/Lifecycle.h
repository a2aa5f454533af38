#pragma once

#include <functional>

namespace engine
{

class Behaviour;
class Component;
class GameObject;
class Object;

/// The engine's bookkeeping of component lifecycles: waking, enabling, the behaviour
/// lists (all behaviours, those waiting for Start, and one per per-frame callback holding the
/// behaviours that override it, each sorted by execution order key as behaviours wake),
/// creation batches and deferred destruction. Internal to the core; game
/// code uses GameObject, Behaviour and Object::Destroy instead.
class Lifecycle
{
public:
    static void OnAttached(Component& component);
    /// Wakes and enables a component whose object is active in the hierarchy.
    static void Activate(Component& component);
    static void Deactivate(Component& component);
    static void SetBehaviourEnabled(Behaviour& behaviour, bool value);
    /// Drops a component from the behaviour lists (called as it is destroyed and as it is freed).
    static void Forget(Component& component);

    static void OpenBatch();
    static void CloseBatch();
    static bool IsBatchOpen();

    static void QueueDestroy(Object& object);
    static void QueueDelayedDestroy(Object& object, float delaySeconds);
    /// Runs disable and destroy callbacks below `root`, children first, and frees it now.
    static void DestroyImmediately(GameObject& root);

    static void RunFixedUpdate();
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    /// Delayed destroys that are due, then every queued destruction, then list compaction.
    static void EndOfFrame();
    /// Calls `visit` for every behaviour that is enabled, active and alive, in execution
    /// order (key, then wake order; see Behaviour).
    static void ForEachActiveBehaviour(const std::function<void(Behaviour&)>& visit);

    static void ResetForTests();

private:
    /// Enters a behaviour being woken in the lists it belongs to.
    static void List(Behaviour& behaviour);
    static void Compact();
    static void DisablePass(GameObject& object);
    static void DestroyCallback(Component& component);
    static void DestroyPass(GameObject& object);
    static void FreeObject(GameObject& object);
    static void DestroyComponentNow(Component& component);
};

}
