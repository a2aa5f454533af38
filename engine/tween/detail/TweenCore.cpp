/*
 * Finds the outermost sequence above a nested tween and splits elapsed time into a cycle and a
 * position within it.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/detail/SequenceCore.h"

namespace engine::detail
{

TweenCore& TweenCore::Root()
{
    TweenCore* core = this;
    while (core->parent != nullptr)
        core = core->parent;
    return *core;
}

void TweenCore::SplitCycle(double t, double d, int& cycle, double& position)
{
    if (t <= 0.0)
    {
        cycle = 0;
        position = 0.0;
        return;
    }
    // With d = 2, t = 4 gives cycle 1 at position 2, and t = 5 gives cycle 2 at position 1.
    cycle = std::max(0, static_cast<int>(std::ceil(t / d)) - 1);
    position = std::min(d, t - cycle * d);
}

}
