#pragma once

namespace engine
{

class Collision;

/// Receives the collision notices of a contact pair, after each physics step (at
/// LoopStage::PhysicsCallbacks). A component that implements it hears the colliders on its
/// own object and, when it sits on a body's object, the colliders under that body. Delivered
/// to awake components on active objects whether enabled or not (so a handler can enable
/// itself); see engine/physics/README.md for the order and the signs.
class ICollisionHandler
{
public:
    virtual ~ICollisionHandler() = default;

    /// The first step in which the pair touches.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    /// Every later step while it touches.
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    /// The pair stopped touching (or a side left the world); no contact points.
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

}
