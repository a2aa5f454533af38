/*
 * Advances the game clock once per frame, then runs the engine's lifecycle passes interleaved with
 * the systems registered for each stage. The clock update feeds an accumulator that decides how
 * many fixed steps run before input, update, late update and render. Registrations live in one
 * sorted list per stage, and systems may add or remove registrations while a stage is running:
 * removal nulls an entry, addition appends one, and the list is tidied when its outermost walk
 * ends.
 */
#include "engine/core/Loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TimeControl.h"

namespace engine
{

namespace
{

struct SystemEntry
{
    // Not owned; null marks an entry removed but not yet erased.
    ILoopSystem* system = nullptr;
    int order = 0;
    std::uint64_t sequence = 0;
};

struct StageList
{
    std::vector<SystemEntry> entries;
    // Walks now running over this list, nested ones included; entries must not shift while it is
    // above zero.
    int depth = 0;
    bool dirty = false;
};

struct LoopState
{
    std::array<StageList, static_cast<std::size_t>(LoopStage::Count)> stages;
    std::uint64_t nextSequence = 1;
    std::int64_t fixedSteps = 0;
    bool inFrame = false;
};

LoopState g_loop;

// Fixed steps tolerate the rounding of summed float frame times.
constexpr double kAccumulatorSlack = 1e-7;

// Call only at depth zero, since erasing and sorting move entries under a walk's index.
void Tidy(StageList& list)
{
    std::erase_if(list.entries, [](const SystemEntry& e) { return e.system == nullptr; });
    std::stable_sort(list.entries.begin(), list.entries.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    list.dirty = false;
}

StageList& ListOf(LoopStage stage)
{
    return g_loop.stages[static_cast<std::size_t>(stage)];
}

void RunStage(LoopStage stage)
{
    StageList& list = ListOf(stage);
    if (list.entries.empty())
        return;
    struct WalkScope
    {
        StageList& list;
        explicit WalkScope(StageList& l) : list(l) { ++list.depth; }
        ~WalkScope()
        {
            if (--list.depth == 0 && list.dirty)
                Tidy(list);
        }
    } scope(list);
    // The count is fixed up front, so systems appended during the walk wait for the next one,
    // which for a fixed-step stage can be a later step of the same frame. Access goes by index
    // because an append may reallocate the vector.
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        ILoopSystem* system = list.entries[i].system;
        if (system != nullptr)
            system->RunStage(stage);
    }
}

// Resets both flags even when an exception leaves the frame, including from within a fixed step.
struct FrameScope
{
    FrameScope() { g_loop.inFrame = true; }
    ~FrameScope()
    {
        g_loop.inFrame = false;
        detail::g_time.inFixedStep = false;
    }
};

}

void Loop::Frame(float unscaledDeltaSeconds)
{
    ENGINE_ASSERT_MSG(!g_loop.inFrame, "Loop::Frame must not be called from inside a frame");
    FrameScope scope;
    auto& t = detail::g_time;

    // 1. Time.
    const float dt = std::isfinite(unscaledDeltaSeconds) ? std::max(unscaledDeltaSeconds, 0.0f) : 0.0f;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // The cap applies before scaling: dt 0.5 with a maximum of 0.1 and a scale of 2 gives 0.2.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.accumulator += t.deltaTime;

    // 2. Fixed steps.
    while (t.accumulator + kAccumulatorSlack >= t.fixedDeltaTime)
    {
        // The remainder carries over: 0.05 with a step of 0.02 runs two steps and keeps 0.01. The
        // slack can admit a step slightly early, so the clamp stops the accumulator from going
        // negative.
        t.accumulator = std::max(0.0, t.accumulator - t.fixedDeltaTime);
        t.fixedTime += t.fixedDeltaTime;
        ++g_loop.fixedSteps;
        t.inFixedStep = true;
        Lifecycle::RunFixedUpdate();
        RunStage(LoopStage::FixedUpdate);
        RunStage(LoopStage::PhysicsStep);
        RunStage(LoopStage::PhysicsCallbacks);
        RunStage(LoopStage::FixedContinuations);
        t.inFixedStep = false;
    }

    // 3. Input.
    RunStage(LoopStage::Input);

    // 4. Start and update.
    Lifecycle::RunStart();
    // Follows RunStart because the update pass skips behaviours that have not started.
    Lifecycle::RunUpdate();
    RunStage(LoopStage::Update);

    // 5. Scene operations, routines, tweens.
    SceneManager::ProcessPendingOperations();
    RunStage(LoopStage::Async);
    RunStage(LoopStage::Tweens);

    // 6. Animation and late update.
    RunStage(LoopStage::Animators);
    Lifecycle::RunLateUpdate();
    RunStage(LoopStage::LateUpdate);
    RunStage(LoopStage::CameraRig);

    // 7. Render and end of frame.
    RunStage(LoopStage::Render);
    RunStage(LoopStage::EndOfFrame);
    // Runs last, so objects queued for destruction during the frame still exist through its render
    // stages.
    Lifecycle::EndOfFrame();
}

void Loop::AddSystem(LoopStage stage, ILoopSystem* system, int order)
{
    if (system == nullptr || stage == LoopStage::Count)
        return;
    StageList& list = ListOf(stage);
    // A repeated add keeps the first order and ignores the new one. An entry nulled during a walk
    // does not match, so its system can be added again at once.
    for (const auto& e : list.entries)
    {
        if (e.system == system)
            return;
    }
    SystemEntry entry{system, order, g_loop.nextSequence++};
    // Keep the list sorted by (order, sequence); a system added mid-stage runs next frame.
    auto it =
        std::upper_bound(list.entries.begin(), list.entries.end(), entry, [](const auto& a, const auto& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
    if (list.depth > 0)
    {
        // Inserting would shift indices of the running walk; append so it runs next frame,
        // and re-sort once the walk is over.
        list.entries.push_back(entry);
        list.dirty = true;
        return;
    }
    list.entries.insert(it, entry);
}

void Loop::RemoveSystem(LoopStage stage, ILoopSystem* system)
{
    if (stage == LoopStage::Count)
        return;
    StageList& list = ListOf(stage);
    for (auto& e : list.entries)
    {
        if (e.system == system)
        {
            // Nulling keeps the indices stable, and a running walk that has not reached the entry
            // skips it.
            e.system = nullptr;
            list.dirty = true;
        }
    }
    if (list.depth == 0)
        Tidy(list);
}

void Loop::RemoveSystem(ILoopSystem* system)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(LoopStage::Count); ++i)
        RemoveSystem(static_cast<LoopStage>(i), system);
}

bool Loop::IsInFrame()
{
    return g_loop.inFrame;
}

std::int64_t Loop::fixedStepCount()
{
    return g_loop.fixedSteps;
}

void Loop::ResetForTests()
{
    for (auto& list : g_loop.stages)
        list = StageList{};
    g_loop.fixedSteps = 0;
    g_loop.inFrame = false;
}

}
