#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/spline/SplineContainer.h"

namespace engine
{

enum class SplineLoopMode
{
    /// Stops at the end (or, moving backwards, at the start).
    Once,
    /// Jumps from the end back to the start and goes on.
    Loop,
    /// Turns round at either end.
    PingPong
};

enum class SplineAlignment
{
    /// The rotation is left alone.
    None,
    /// Looks along the direction of travel, with the spline's up vector.
    Tangent
};

/// Moves its object along a spline of a container at followSpeed world units per second of
/// game time, in Update, while `follow` is on. The object is placed at the spline's point
/// for `percent` every frame it moves and whenever SetPercent is called.
///
/// onEndReached is raised when the follower arrives at the end (with Once, once per
/// arrival; with Loop, at every lap; with PingPong, at every turn there); onBeginReached
/// likewise at the start.
class SplineFollower final : public Behaviour
{
public:
    SplineContainer* container() const { return _container.TryGet(); }
    void SetContainer(SplineContainer* container, int splineIndex = 0);
    int splineIndex() const { return _splineIndex; }

    /// World units per second; negative values move backwards.
    float followSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float value) { _followSpeed = value; }
    bool follow() const { return _follow; }
    void SetFollow(bool value) { _follow = value; }

    /// Position on the spline, 0..1 (normalised distance).
    double percent() const { return _percent; }
    /// Clamped to 0..1; places the object at once and restores the forward direction.
    void SetPercent(double value);

    SplineLoopMode loopMode() const { return _loopMode; }
    void SetLoopMode(SplineLoopMode mode) { _loopMode = mode; }
    SplineAlignment alignment() const { return _alignment; }
    void SetAlignment(SplineAlignment value) { _alignment = value; }
    /// +1 forward, -1 backwards (after a ping-pong turn at the end).
    int direction() const { return _direction; }

    Signal<>& onEndReached() { return _onEndReached; }
    Signal<>& onBeginReached() { return _onBeginReached; }

    void Update() override;

private:
    void ApplyPose();

    Ref<SplineContainer> _container;
    int _splineIndex = 0;
    float _followSpeed = 1.0f;
    bool _follow = true;
    double _percent = 0.0;
    SplineLoopMode _loopMode = SplineLoopMode::Once;
    SplineAlignment _alignment = SplineAlignment::None;
    int _direction = 1;
    Signal<> _onEndReached;
    Signal<> _onBeginReached;
};

}
