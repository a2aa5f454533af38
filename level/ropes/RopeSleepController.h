#pragma once

#include "engine/math/Vector3.h"
#include "level/ropes/RopeData.h"

namespace snowsling
{

class RopePhysics;

/// Decides when a rope may stop simulating and drawing: when nothing that feeds it changed
/// since the last simulated frame and its sag point has come to rest.
class RopeSleepController
{
public:
    /// True when, against the last simulated frame, neither end moved by more than 0.0001, the
    /// topology and the mid-point parameters did not change, the push did not change by more
    /// than 0.0001, the sag point's squared speed is at most 0.0001 and, without a push, the
    /// sag point lies within 0.001 of `target`. False before any frame was simulated.
    bool CheckIfShouldSleep(const engine::Vector3& start, const engine::Vector3& end,
                            const engine::Vector3& otherForce, const RopeData& data,
                            const RopePhysics& physics, const engine::Vector3& target) const;
    void Sleep() { IsSleeping = true; }
    void WakeUp() { IsSleeping = false; }
    /// Records the inputs of a simulated frame.
    void UpdatePreviousState(const engine::Vector3& start, const engine::Vector3& end,
                             const engine::Vector3& otherForce, const RopeData& data);

    bool IsSleeping = false;

private:
    bool _hasPrevious = false;
    engine::Vector3 _prevStart;
    engine::Vector3 _prevEnd;
    engine::Vector3 _prevOtherForce;
    RopeData _prevData;
};

}
