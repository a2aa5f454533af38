/*
 * Records instanced draws in a pending list, which TakePendingDraws turns into the last frame's
 * list. The two lists trade places at each such call, so slots and matrix buffers are recycled
 * instead of rebuilt. DrawMeshInstanced checks its arguments before it touches the list, so a
 * refused call records nothing.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

namespace
{

/// Draw slots are reused frame after frame (their matrix storage with them); only the first
/// `count` of each list are live.
struct DrawList
{
    std::vector<InstancedDraw> slots;
    std::size_t count = 0;

    InstancedDraw& Next()
    {
        // Growing the vector may move the slots, which ends the validity of earlier references and
        // spans. A reused slot still holds old matrices and settings, so the caller must overwrite
        // every field.
        if (count == slots.size())
            slots.emplace_back();
        return slots[count++];
    }

    std::span<const InstancedDraw> live() const { return {slots.data(), count}; }
};

struct GraphicsState
{
    DrawList pending;
    DrawList lastFrame;
    bool warnedSplit = false;
};

GraphicsState g_graphics;

}

int Graphics::DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                const std::shared_ptr<Material>& material,
                                std::span<const Matrix4x4> matrices, int count,
                                const InstancedDrawSettings& settings)
{
    if (mesh == nullptr || material == nullptr)
    {
        Debug::LogError(
            "Graphics.DrawMeshInstanced: the mesh and the material must be set; nothing is drawn");
        return 0;
    }
    if (subMesh < 0 || subMesh >= mesh->subMeshCount())
    {
        Debug::LogError(
            Format("Graphics.DrawMeshInstanced: submesh {0} is outside 0..{1} of mesh {2}; nothing is drawn",
                   subMesh, mesh->subMeshCount() - 1, mesh->name()));
        return 0;
    }
    // The sign is tested first; a negative count cast to std::size_t would turn into a huge
    // number.
    if (count < 0 || static_cast<std::size_t>(count) > matrices.size())
    {
        Debug::LogError(
            Format("Graphics.DrawMeshInstanced: count {0} is outside 0..{1} (the matrices given); nothing "
                   "is drawn",
                   count, matrices.size()));
        return 0;
    }
    if (count == 0)
        return 0;
    RenderSystem::EnsureInLoop();
    if (count > kMaxInstancesPerDraw && !g_graphics.warnedSplit)
    {
        g_graphics.warnedSplit = true;
        Debug::LogWarning(
            Format("Graphics.DrawMeshInstanced: {0} instances of mesh {1} are more than {2} per draw; "
                   "they are split into several draws (warned once)",
                   count, mesh->name(), kMaxInstancesPerDraw));
    }
    int draws = 0;
    for (int first = 0; first < count; first += kMaxInstancesPerDraw)
    {
        // A count of 12000 gives draws of 5000, 5000 and 2000 instances, and the method returns 3.
        const int n = std::min(kMaxInstancesPerDraw, count - first);
        InstancedDraw& draw = g_graphics.pending.Next();
        draw.mesh = mesh;
        draw.subMesh = subMesh;
        draw.material = material;
        // The matrices are copied, so the caller may change or free its own array after the call.
        draw.matrices.assign(matrices.begin() + first, matrices.begin() + first + n);
        draw.settings = settings;
        ++draws;
    }
    return draws;
}

std::span<const InstancedDraw> Graphics::pendingDraws()
{
    return g_graphics.pending.live();
}
std::span<const InstancedDraw> Graphics::drawsLastFrame()
{
    return g_graphics.lastFrame.live();
}

void Graphics::TakePendingDraws()
{
    // Swapping exchanges buffers without copying a draw. The draws just taken keep their mesh and
    // material alive until the next call, when the loop below releases them.
    std::swap(g_graphics.pending, g_graphics.lastFrame);
    // The old last frame's slots keep their matrix storage for reuse, not its assets.
    for (InstancedDraw& draw : g_graphics.pending.slots)
    {
        draw.mesh.reset();
        draw.material.reset();
    }
    g_graphics.pending.count = 0;
}

void Graphics::ResetForTests()
{
    // A fresh state also frees the recycled storage and lets the split warning be logged again.
    g_graphics = GraphicsState{};
}

}
