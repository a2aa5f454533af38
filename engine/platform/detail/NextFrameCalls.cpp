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
    bool registered = false;
};

NextFrameState g_next;

void Reset()
{
    Loop::RemoveSystem(&g_next.system);
    g_next.pending.clear();
    g_next.registered = false;
}

void NextFrameSystem::RunStage(LoopStage)
{
    const int frame = Time::frameCount();
    std::vector<Posted> due;
    std::erase_if(g_next.pending, [&](Posted& p) {
        if (p.frame >= frame)
            return false;
        due.push_back(std::move(p));
        return true;
    });
    for (Posted& p : due)
        Guarded(p.call);
}

}

void PostToNextFrame(std::function<void()> call)
{
    if (!g_next.registered)
    {
        g_next.registered = true;
        RegisterStaticReset(&Reset);
        Loop::AddSystem(LoopStage::Update, &g_next.system);
    }
    g_next.pending.push_back(Posted{Time::frameCount(), std::move(call)});
}

}
