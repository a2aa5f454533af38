#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/detail/SequenceCore.h"

namespace engine::detail
{

double TweenCore::FullDuration() const
{
    if (loops < 0)
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

TweenCore& TweenCore::Root()
{
    TweenCore* core = this;
    while (core->parent != nullptr)
        core = core->parent;
    return *core;
}

float TweenCore::Progress(float p) const
{
    if (curve)
        return curve->Evaluate(p);
    return EvaluateEase(ease, p, overshoot, amplitude, period);
}

bool TweenCore::Fire(const std::function<void()>& callback, bool enabled)
{
    if (enabled && callback)
        callback();
    return !RootKilled();
}

void TweenCore::SplitCycle(double t, double d, int& cycle, double& position)
{
    if (t <= 0.0)
    {
        cycle = 0;
        position = 0.0;
        return;
    }
    cycle = std::max(0, static_cast<int>(std::ceil(t / d)) - 1);
    position = std::min(d, t - cycle * d);
}

void TweenCore::SanitiseLoops()
{
    if (loops == 0)
        loops = 1;
    if (loops < 0 && duration <= 0.0f)
        loops = 1;
}

}
