#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine
{

namespace
{

struct RenderStage final : ILoopSystem
{
    void RunStage(LoopStage stage) override;
};

struct RenderState
{
    std::vector<Camera*> cameras;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    /// The cameras drawn this frame, kept for its storage.
    std::vector<Camera*> drawnCameras;
    RenderStage stage;
    int framesRendered = 0;
    int camerasLastFrame = 0;
    bool inLoop = false;
};

// The loop dropped its systems already; scenes were unloaded, so the lists are empty unless a
// component skipped its OnDisable.
ProcessState<RenderState> g_render{[](RenderState& render) {
    render.cameras.clear();
    render.particleSystems.clear();
    render.trails.clear();
    render.renderers.clear();
    render.lights.clear();
    render.drawnCameras.clear();
    Graphics::ResetForTests();
    render.framesRendered = 0;
    render.camerasLastFrame = 0;
    render.inLoop = false;
}};

template <typename T>
void AddTo(std::vector<T*>& list, T& item)
{
    RenderSystem::EnsureInLoop();
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T& item)
{
    std::erase(list, &item);
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void RenderStage::RunStage(LoopStage)
{
    RenderSystem::Render();
}

bool SeenByAny(const std::vector<Camera*>& cameras, const Renderer& renderer)
{
    if (!renderer.IsAlive())
        return false;
    const int layer = renderer.gameObject().layer();
    // Bounds only once a camera draws the layer: they cost a walk of the object's components.
    bool haveBounds = false;
    Bounds bounds;
    for (const Camera* camera : cameras)
    {
        if (!camera->DrawsLayer(layer))
            continue;
        if (!haveBounds)
        {
            bounds = renderer.bounds();
            haveBounds = true;
        }
        if (camera->IsInView(bounds))
            return true;
    }
    return false;
}

}

void RenderSystem::EnsureInLoop()
{
    RenderState& render = *g_render;
    if (!render.inLoop)
    {
        render.inLoop = true;
        Loop::AddSystem(LoopStage::Render, &render.stage);
    }
}

void RenderSystem::Render()
{
    RenderState& render = *g_render;
    // Walk copies: stop actions and handlers may enable, disable or create components.
    // Components destroyed this frame stay listed until their OnDisable at the end of the
    // frame; they are skipped, as Camera::main() skips them.
    const std::vector<ParticleSystem*> systems = render.particleSystems;
    for (ParticleSystem* system : systems)
    {
        // Object::IsAlive (not destroyed), not ParticleSystem::IsAlive (has particles).
        if (Contains(render.particleSystems, system) && system->Object::IsAlive())
            Guarded([&] { system->AdvanceFrame(); });
    }
    const std::vector<TrailRenderer*> trails = render.trails;
    for (TrailRenderer* trail : trails)
    {
        if (Contains(render.trails, trail) && trail->IsAlive())
            Guarded([&] { trail->RecordFrame(); });
    }

    std::vector<Camera*> cameras = render.cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    render.drawnCameras.clear();
    for (Camera* camera : cameras)
    {
        if (!Contains(render.cameras, camera) || !camera->IsAlive())
            continue;
        Guarded([&] { Camera::onBeginRendering().Invoke(*camera); });
        render.drawnCameras.push_back(camera);
    }
    const int drawn = static_cast<int>(render.drawnCameras.size());
    render.camerasLastFrame = drawn;
    if (drawn > 0)
        ++render.framesRendered;

    // Culling calls nothing outside the render layer, so the lists hold still meanwhile. A
    // camera that a later camera's notice disabled or destroyed does not count.
    std::erase_if(render.drawnCameras, [&](const Camera* camera) {
        return !Contains(render.cameras, camera) || !camera->IsAlive();
    });
    for (Renderer* renderer : render.renderers)
        renderer->_visible = SeenByAny(render.drawnCameras, *renderer);
    Graphics::TakePendingDraws();
}

int RenderSystem::framesRendered()
{
    return g_render->framesRendered;
}
int RenderSystem::camerasRenderedLastFrame()
{
    return g_render->camerasLastFrame;
}
const std::vector<Camera*>& RenderSystem::cameras()
{
    return g_render->cameras;
}
const std::vector<Renderer*>& RenderSystem::renderers()
{
    return g_render->renderers;
}

void RenderSystem::Add(Camera& camera)
{
    AddTo(g_render->cameras, camera);
}
void RenderSystem::Remove(Camera& camera)
{
    RemoveFrom(g_render->cameras, camera);
}
void RenderSystem::Add(ParticleSystem& system)
{
    AddTo(g_render->particleSystems, system);
}
void RenderSystem::Remove(ParticleSystem& system)
{
    RemoveFrom(g_render->particleSystems, system);
}
void RenderSystem::Add(TrailRenderer& trail)
{
    AddTo(g_render->trails, trail);
}
void RenderSystem::Remove(TrailRenderer& trail)
{
    RemoveFrom(g_render->trails, trail);
}
void RenderSystem::Add(Renderer& renderer)
{
    AddTo(g_render->renderers, renderer);
}
void RenderSystem::Remove(Renderer& renderer)
{
    RemoveFrom(g_render->renderers, renderer);
}

const std::vector<Light*>& RenderSystem::lights()
{
    return g_render->lights;
}
void RenderSystem::Add(Light& light)
{
    std::vector<Light*>& list = g_render->lights;
    if (std::find(list.begin(), list.end(), &light) == list.end())
        list.push_back(&light);
}
void RenderSystem::Remove(Light& light)
{
    RemoveFrom(g_render->lights, light);
}

void RenderSystem::ResetForTests()
{
    g_render.ResetNow();
}

}
