// The desktop renderer's CPU time per frame on the level "Slope": the level built from its file,
// the slide vehicle sliding down it and a camera behind and above the vehicle, as the game's
// overview camera follows it. Only GlRenderer::Render is timed (the frame loop, the swap and
// the reset of the ride are not); `draw_calls` and `mesh_draws` are per frame. Opens its own
// window (SDL, OpenGL 3.3 core); without a display it says so and exits 0.
//
// Run: LP_NUM_THREADS=0 xvfb-run -a -s '-screen 0 1280x1024x24'
// build/rel/bench/engine/render/gl/engine_render_gl_bench

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/scenes/SlopeScene.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/sdl/DesktopInput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "gameplay/player/PlayerController.h"

namespace
{

constexpr float kFrame = 1.0f / 60.0f;
// The game's window on a desktop (portrait, as on a phone).
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The ride is put back on the hill this often, so every frame shows the vehicle sliding.
constexpr int kFramesPerRide = 300;
const engine::Vector3 kStart{0.0f, 252.0f, 60.0f};
const engine::Vector3 kStartVelocity{0.0f, -2.0f, 12.0f};
// Where the eye sits behind the vehicle and how far ahead of it it looks, in metres.
const engine::Vector3 kFollowOffset{0.0f, 4.0f, -9.0f};
constexpr float kLookAhead = 8.0f;

std::unique_ptr<engine::SdlWindow> g_window;

struct SlopeView
{
    engine::FakeClock clock;
    engine::Rigidbody* body = nullptr;
    engine::Transform* eye = nullptr;
    int frame = 0;

    SlopeView()
    {
        engine::GameObject& vehicle = snowsling::bench::BuildSlopeWithVehicle(clock, kFrame);
        body = vehicle.GetComponent<engine::Rigidbody>();
        vehicle.GetComponent<snowsling::PlayerController>()->Launch(engine::Vector3::zero);
        engine::GameObject& camera = engine::GameObject::Create("Follow Camera");
        auto& lens = camera.AddComponent<engine::Camera>();
        lens.SetNearClipPlane(0.5f);
        lens.SetFarClipPlane(2000.0f);
        eye = &camera.transform();
        Reset();
    }

    void Reset()
    {
        body->SetPosition(kStart);
        body->SetRotation(engine::Quaternion::identity);
        body->SetVelocity(kStartVelocity);
        body->SetAngularVelocity(engine::Vector3::zero);
        frame = 0;
    }

    // One frame of the game: the loop (physics, behaviours, the render stage's culling) and the
    // camera following the vehicle.
    void Step()
    {
        if (++frame == kFramesPerRide)
            Reset();
        clock.AdvanceSeconds(kFrame);
        engine::Loop::Frame(kFrame);
        const engine::Vector3 at = body->position();
        eye->SetPosition(at + kFollowOffset);
        eye->LookAt(at + engine::Vector3(0.0f, 0.0f, kLookAhead));
    }
};

void BM_RenderSlopeFrame(benchmark::State& state)
{
    SlopeView view;
    engine::DesktopInput input;
    g_window->PumpEvents(input);
    engine::GlRenderer renderer;
    if (!renderer.ready())
    {
        state.SkipWithError("the renderer's shaders did not build");
        return;
    }
    const int width = g_window->pixelWidth();
    const int height = g_window->pixelHeight();
    // Warm: uploads made, kept storage grown.
    for (int i = 0; i < 30; ++i)
    {
        view.Step();
        renderer.Render(width, height);
        g_window->Present();
    }
    double drawCalls = 0.0;
    double meshDraws = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        g_window->PumpEvents(input);
        view.Step();
        state.ResumeTiming();
        renderer.Render(width, height);
        state.PauseTiming();
        drawCalls += renderer.drawCallsLastFrame();
        meshDraws += renderer.meshDrawsLastFrame();
        g_window->Present();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["mesh_draws"] = benchmark::Counter(meshDraws, benchmark::Counter::kAvgIterations);
    state.SetLabel(g_window->glDescription());
}

BENCHMARK(BM_RenderSlopeFrame)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    engine::SdlWindowSettings settings;
    settings.title = "Render benchmark";
    settings.width = kWidth;
    settings.height = kHeight;
    settings.vsync = false;
    settings.resizable = false;
    std::string error;
    g_window = engine::SdlWindow::Open(settings, error);
    if (!g_window)
    {
        std::printf("%s: skipped; run it under xvfb-run -a\n", error.c_str());
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window and its context go before the statics that the frames filled.
    g_window.reset();
    engine::ResetAllStatics();
    return 0;
}
