/*
 * Keeps posted calls with the number of the frame they were posted in and runs them in the Update
 * stage of a later frame. The first post adds the system to the loop.
 */
#include "engine/platform/detail/NextFrameCalls.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine::detail
{

namespace
{

struct Posted
{
    int frame = 0;
    std::function<void()> call;
};

class NextFrameSystem final : public ILoopSystem
{
public:
    void RunStage(LoopStage) override;
};

struct NextFrameState
{
    std::vector<Posted> pending;
    NextFrameSystem system;
    bool inLoop = false;
};

// The system lives inside this state, so it must leave the loop on reset; clearing inLoop lets the
// next post add it again.
ProcessState<NextFrameState> g_next{[](NextFrameState& next) {
    Loop::RemoveSystem(&next.system);
    next.pending.clear();
    next.inLoop = false;
}};

void NextFrameSystem::RunStage(LoopStage)
{
    const int frame = Time::frameCount();
    std::vector<Posted> due;
    std::erase_if(g_next->pending, [&](Posted& p) {
        // A call posted in frame 7 stays while the count is 7 and is taken at 8.
        if (p.frame >= frame)
            return false;
        due.push_back(std::move(p));
        return true;
    });
    // Calls run only after leaving pending, so one may post another.
    for (Posted& p : due)
        Guarded(p.call);
}

}

void PostToNextFrame(std::function<void()> call)
{
    NextFrameState& next = *g_next;
    if (!next.inLoop)
    {
        next.inLoop = true;
        Loop::AddSystem(LoopStage::Update, &next.system);
    }
    next.pending.push_back(Posted{Time::frameCount(), std::move(call)});
}

}
