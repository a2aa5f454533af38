#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine::detail
{

/// The offset path of a punch or a shake over normalised time: zero at both ends.
class OffsetShape
{
public:
    /// A damped swing towards `punch` and back: `vibrato` swings per second (at least one in
    /// all), each smaller than the last; `elasticity` (0..1) scales the swings past the origin.
    static OffsetShape Punch(Vector3 punch, float duration, int vibrato, float elasticity);
    /// Random jolts of `strength` (per axis), `vibrato` per second (at least two), each turning
    /// back from the previous direction by up to `randomness` degrees; shrinking with `fadeOut`.
    /// The jolts are drawn from engine::Random when the shake starts.
    static OffsetShape Shake(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut);

    /// Draws the shake's waypoints; nothing for a punch.
    void Prepare();
    Vector3 Evaluate(float t) const;

private:
    bool _shake = false;
    Vector3 _vector;
    int _segments = 1;
    float _elasticity = 1.0f;
    float _randomness = 90.0f;
    bool _fadeOut = true;
    std::vector<Vector3> _points;
};

}
