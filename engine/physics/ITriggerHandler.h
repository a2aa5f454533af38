#pragma once

namespace engine
{

class Collider;

/// Receives the notices of a trigger pair (either collider a trigger), after each physics step,
/// with the other collider. Reaches the same components as ICollisionHandler.
class ITriggerHandler
{
public:
    virtual ~ITriggerHandler() = default;

    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}
