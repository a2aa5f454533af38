#include "app/PlayCommand.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "app/GameBoot.h"
#include "app/SimCommand.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/platform/sdl/DesktopInput.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/PngFile.h"
#include "gameplay/player/PlayerController.h"

namespace snowsling::app
{

namespace
{

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Real frame times above this (a debugger stop, a dragged window) are cut, so the game does not
// jump.
constexpr float kLongestFrameSeconds = 0.1f;
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

// A view of the level while the game has no camera of its own: above the terrain's highest
// edge, looking across it, and once the player's vehicle is there, behind and above it,
// following it down the hill. It goes as soon as another camera is enabled.
class OverviewCamera
{
public:
    // Where the eye sits behind the vehicle and how far ahead of it it looks, in metres.
    static constexpr engine::Vector3 kFollowOffset{0.0f, 4.0f, -9.0f};
    static constexpr float kLookAhead = 8.0f;
    // The share of the way to its place the eye covers each frame.
    static constexpr float kFollowSmoothing = 0.15f;

    void Update()
    {
        engine::Camera* own = _camera.TryGet();
        const bool otherCamera =
            std::any_of(engine::RenderSystem::cameras().begin(), engine::RenderSystem::cameras().end(),
                        [own](const engine::Camera* camera) { return camera != own; });
        if (own != nullptr && otherCamera)
        {
            engine::Object::Destroy(&own->gameObject());
            _camera = nullptr;
            return;
        }
        if (own != nullptr)
        {
            Follow(own->transform());
            return;
        }
        const engine::Terrain* terrain = engine::Terrain::activeTerrain();
        if (own != nullptr || otherCamera || terrain == nullptr || !terrain->terrainData())
            return;
        const engine::TerrainData& data = *terrain->terrainData();
        const engine::Vector3 size = data.size();
        const engine::Vector3 corner = terrain->GetPosition();
        // The edge midpoints as (u, v), each with its opposite: the slope starts at the edge that
        // most rises above its opposite one (a valley's walls rise on both sides and do not count).
        const engine::Vector2 edges[] = {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}};
        auto rise = [&](engine::Vector2 edge) {
            return data.GetInterpolatedHeight(edge.x, edge.y) -
                   data.GetInterpolatedHeight(1.0f - edge.x, 1.0f - edge.y);
        };
        engine::Vector2 top = edges[0];
        for (const engine::Vector2& edge : edges)
        {
            if (rise(edge) > rise(top))
                top = edge;
        }
        auto at = [&](engine::Vector2 uv) {
            return corner +
                   engine::Vector3(uv.x * size.x, data.GetInterpolatedHeight(uv.x, uv.y), uv.y * size.z);
        };
        const engine::Vector2 centre{0.5f, 0.5f};
        const engine::Vector2 down = centre - top;
        const float reach = std::max(size.x, size.z);
        const engine::Vector3 eye = at(top + down * 0.1f) + engine::Vector3::up * (0.03f * reach);
        const engine::Vector3 target = at(top + down * 0.6f);
        engine::GameObject& object = engine::GameObject::Create("Overview Camera");
        object.transform().SetPosition(eye);
        object.transform().LookAt(target);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetFarClipPlane(reach * 3.0f);
        camera.SetNearClipPlane(0.5f);
        _camera = &camera;
    }

private:
    void Follow(engine::Transform& eye)
    {
        // The scene is searched only until the vehicle is found (again, should it go).
        const PlayerController* player = _player.TryGet();
        if (player == nullptr)
        {
            _player = engine::Ref<PlayerController>(engine::FindObjectOfType<PlayerController>());
            player = _player.TryGet();
        }
        if (player == nullptr)
            return;
        const engine::Vector3 at = player->GetPosition();
        const engine::Vector3 wanted = at + kFollowOffset;
        const float share = _following ? kFollowSmoothing : 1.0f;
        _following = true;
        eye.SetPosition(engine::Vector3::Lerp(eye.position(), wanted, share));
        eye.LookAt(at + engine::Vector3(0.0f, 0.0f, kLookAhead));
    }

    engine::Ref<engine::Camera> _camera;
    engine::Ref<PlayerController> _player;
    bool _following = false;
};

}

int RunPlay(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const bool capture = line.screenshot.has_value();
    engine::SdlWindowSettings settings;
    settings.title = "Snowsling";
    settings.width = line.width.value_or(kDefaultWidth);
    settings.height = line.height.value_or(kDefaultHeight);
    // A screenshot is taken at the size asked, as fast as the machine draws.
    settings.vsync = !capture;
    settings.resizable = !capture;
    std::string error;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(settings, error);
    if (!window)
    {
        err << "play: " << error << "; running the headless simulation instead\n";
        CommandLine sim = line;
        sim.command = "sim";
        sim.screenshot.reset();
        return RunSim(sim, out, err);
    }

    GameBoot boot(line, "play", err);
    if (!boot.folderReady())
        return 1;
    // A screenshot run is reproducible: wall-clock time moves with the frames, as in sim.
    const engine::SystemClock device;
    engine::FakeClock simulated(device.UtcNow(), device.UtcOffset());
    if (capture)
        engine::Clock::Set(&simulated);

    engine::DesktopInput input;
    window->PumpEvents(input); // the screen size before anything lays out the interface
    int result = 0;
    {
        engine::GlRenderer renderer;
        if (!renderer.ready())
            err << "play: the renderer's shaders did not build; the window shows only the background\n";
        const std::unique_ptr<engine::SdlAudioOutput> sound = engine::SdlAudioOutput::Install();
        const bool booted = boot.Boot();
        OverviewCamera overview;
        const long long frames =
            booted ? line.frames.value_or(capture ? CommandLine::kScreenshotFrames : -1) : 0;
        auto frameStart = std::chrono::steady_clock::now();
        long long frame = 0;
        for (; (frames < 0 || frame < frames) && !engine::Application::isQuitRequested(); ++frame)
        {
            if (!window->PumpEvents(input))
                break;
            const auto now = std::chrono::steady_clock::now();
            const float measured = std::chrono::duration<float>(now - frameStart).count();
            frameStart = now;
            const float dt = capture ? kFrameSeconds : std::clamp(measured, 0.0f, kLongestFrameSeconds);
            if (capture)
                simulated.AdvanceSeconds(dt);
            engine::Loop::Frame(dt);
            overview.Update();
            const int width = window->pixelWidth();
            const int height = window->pixelHeight();
            renderer.Render(width, height);
            if (capture && frame + 1 == frames)
            {
                if (!engine::WritePng(*line.screenshot, renderer.ReadFrame(width, height)))
                {
                    err << "play: cannot write the screenshot " << *line.screenshot << "\n";
                    result = 1;
                }
            }
            window->Present();
            // Vsync paces a real display; a virtual one (or vsync off) would run flat out.
            if (!capture)
                std::this_thread::sleep_until(now +
                                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<float>(kFrameSeconds)));
        }
        out << engine::Format("play: {0} frames in a {1} x {2} window ({3})", frame, window->pixelWidth(),
                              window->pixelHeight(), window->glDescription())
            << "\n";
        if (capture && result == 0 && frame == frames)
            out << "play: screenshot " << *line.screenshot << "\n";
        out.flush();
        if (!booted)
            result = 1;
    }
    boot.Shutdown();
    return result;
}

}
