/*
 * Builds a canvas of ten panels with 49 image items each, then times either a whole loop frame or
 * the reading of every item's world corners. The tree builder returns the item rects, which only
 * the corners benchmark uses. Both run one frame before timing, so the first pass over the new
 * tree is not measured. The rects belong to the engine's objects, so they are not used after the
 * closing reset.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace
{

constexpr int kPanels = 10;
constexpr int kItemsPerPanel = 49; // 10 panels + 490 items = 500 nodes under the canvas

/// A root canvas with ten vertical lists (each fitted to its content) of 49 image items.
std::vector<engine::RectTransform*> BuildTree(bool withLayout)
{
    using namespace engine;
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vector2(1080.0f, 1920.0f));
    std::vector<RectTransform*> items;
    for (int p = 0; p < kPanels; ++p)
    {
        GameObject& panel = GameObject::Create("Panel", &root.transform());
        RectTransform& panelRect = RectTransform::Of(panel);
        panelRect.SetAnchoredPosition(Vector2(static_cast<float>(p) * 20.0f, 0.0f));
        if (withLayout)
        {
            // The items ask for heights of 30, 31 and 32 in turn. For 49 items that is 1,518, and
            // the 48 gaps of 4 add 192, so a list's content comes to 1,710.
            auto& group = panel.AddComponent<VerticalLayoutGroup>();
            group.SetSpacing(4.0f);
            group.SetChildForceExpandHeight(false);
            panel.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        }
        for (int i = 0; i < kItemsPerPanel; ++i)
        {
            GameObject& item = GameObject::Create("Item", &panel.transform());
            item.AddComponent<Image>();
            if (withLayout)
                item.AddComponent<LayoutElement>().SetPreferredHeight(30.0f + static_cast<float>(i % 3));
            // Collected panel by panel; the pointers do not own the items.
            items.push_back(&RectTransform::Of(item));
        }
    }
    return items;
}

/// One frame of the loop, whose layout pass rebuilds the whole 500-node tree.
void BM_LayoutPassPerFrame(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    // Argument 0 leaves out the groups, fitters and layout elements but keeps the same nodes, so
    // the difference between the two runs is the cost of those components.
    BuildTree(state.range(0) != 0);
    engine::Loop::Frame(1.0f / 60.0f);

    for (auto _ : state)
        engine::Loop::Frame(1.0f / 60.0f);

    // Inverted to give the time per node. The 500 is 10 panels plus 490 items, without the root,
    // and has to change along with kPanels and kItemsPerPanel.
    state.counters["per_node"] = benchmark::Counter(500.0, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    engine::ResetAllStatics();
}

/// World corners of every item (what a draw list or hit test reads), once per iteration.
void BM_WorldCornersOf500Nodes(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    const std::vector<engine::RectTransform*> items = BuildTree(true);
    engine::Loop::Frame(1.0f / 60.0f);
    std::array<engine::Vector3, 4> corners;

    for (auto _ : state)
    {
        for (const engine::RectTransform* item : items)
        {
            // One array is reused for all the items, and its address is handed to the benchmark
            // library each time so that the compiler cannot drop the calls.
            item->GetWorldCorners(corners);
            benchmark::DoNotOptimize(corners.data());
        }
    }
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_LayoutPassPerFrame)->Arg(0)->Arg(1)->ArgName("groups")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCornersOf500Nodes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
