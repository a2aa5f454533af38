/*
 * Times hit tests, clicks and draw list building over the same kind of tree, a canvas of 500 nodes
 * placed by explicit positions and sizes. Each benchmark resets the engine, builds its own tree
 * and works on it directly, without running a loop frame. The hit test and the click step through
 * one fixed list of points, a point per iteration, so their work is comparable.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace
{

constexpr int kPanels = 10;
constexpr int kRowsPerPanel = 24; // 10 panels, 10 headers, 240 rows, 240 labels: 500 nodes under the canvas

/// A root canvas with ten masked lists side by side; each row is a button image with a label.
engine::Canvas& BuildTree()
{
    using namespace engine;
    GameObject& root = GameObject::Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    // Anchors and pivot all sit at zero, so a position is an offset from the parent's corner and
    // the size delta is the full size.
    auto box = [](GameObject& node, float x, float y, float w, float h) {
        RectTransform& rt = RectTransform::Of(node);
        rt.SetAnchorMin(Vector2::zero);
        rt.SetAnchorMax(Vector2::zero);
        rt.SetPivot(Vector2::zero);
        rt.SetAnchoredPosition(Vector2(x, y));
        rt.SetSizeDelta(Vector2(w, h));
    };
    for (int p = 0; p < kPanels; ++p)
    {
        GameObject& panel = GameObject::Create("Panel", &root.transform());
        // Ten panels of 108 tile a width of 1080, the range the test points cover.
        box(panel, static_cast<float>(p) * 108.0f, 0.0f, 108.0f, 1920.0f);
        panel.AddComponent<Image>();
        panel.AddComponent<RectMask2D>();
        GameObject& header = GameObject::Create("Header", &panel.transform());
        box(header, 0.0f, 1840.0f, 108.0f, 80.0f);
        header.AddComponent<Text>().SetText("Panel");
        for (int r = 0; r < kRowsPerPanel; ++r)
        {
            GameObject& row = GameObject::Create("Row", &panel.transform());
            // Rows are 72 high at steps of 76, leaving gaps of 4 that a point can fall into. The
            // last one ends at 23 * 76 + 72 = 1820, below the header at 1840.
            box(row, 4.0f, static_cast<float>(r) * 76.0f, 100.0f, 72.0f);
            row.AddComponent<Image>();
            row.AddComponent<Button>();
            GameObject& label = GameObject::Create("Label", &row.transform());
            box(label, 0.0f, 0.0f, 100.0f, 72.0f);
            Text& text = label.AddComponent<Text>();
            text.SetText("Item");
            // The label covers its whole row, so it is left out of raycasts and the hit can go to
            // the button's image.
            text.SetRaycastTarget(false);
        }
    }
    return canvas;
}

/// Points spread over the screen, so hits land early, late and between rows.
std::vector<engine::Vector2> Points()
{
    std::vector<engine::Vector2> points;
    // Plain arithmetic, so every run gets the same points. Point 0 is (0, 0), in the margin beside
    // the first row; point 1 is (211, 617), inside panel 1 on row 8, which spans 608 to 680.
    for (int i = 0; i < 64; ++i)
        points.emplace_back(static_cast<float>((i * 211) % 1080), static_cast<float>((i * 617) % 1920));
    return points;
}

void BM_HitTest500Nodes(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    BuildTree();
    const std::vector<engine::Vector2> points = Points();
    std::size_t i = 0;
    for (auto _ : state)
    {
        auto hit = engine::EventSystem::Raycast(points[i++ % points.size()]);
        benchmark::DoNotOptimize(hit);
    }
    engine::ResetAllStatics();
}
BENCHMARK(BM_HitTest500Nodes);

void BM_Click500Nodes(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    BuildTree();
    const std::vector<engine::Vector2> points = Points();
    std::size_t i = 0;
    // No listener is attached to the buttons, so this times finding the target and delivering the
    // click, not a handler's work.
    for (auto _ : state)
        engine::EventSystem::InjectClick(points[i++ % points.size()]);
    engine::ResetAllStatics();
}
BENCHMARK(BM_Click500Nodes);

void BM_DrawList500Nodes(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::Canvas& canvas = BuildTree();
    for (auto _ : state)
    {
        // The list is built and destroyed within each iteration, so both are in the time.
        engine::DrawList list = engine::DrawList::Build(canvas);
        benchmark::DoNotOptimize(list.items.data());
    }
    engine::ResetAllStatics();
}
BENCHMARK(BM_DrawList500Nodes);

}

BENCHMARK_MAIN();
