#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// How an instanced draw is lit and culled; every instance shares them.
struct InstancedDrawSettings
{
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// Cameras whose culling mask holds this layer draw it.
    int layer = 0;
};

/// One recorded instanced draw: the submesh of `mesh` with `material`, once per matrix
/// (object to world).
struct InstancedDraw
{
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<Material> material;
    std::vector<Matrix4x4> matrices;
    InstancedDrawSettings settings;
};

/// Draws that are not components: recorded for this frame's render state and taken by the
/// frame's render stage (see RenderSystem), which keeps them as the last frame's draws.
/// Draw again every frame to keep something on screen.
///
/// A draw holds at most kMaxInstancesPerDraw instances. More are split into consecutive
/// draws of that many (the last one holds the rest), with one warning per process run,
/// rather than refused: a pile of items that outgrows the limit stays on screen whole.
///
/// Recording reuses the storage of earlier frames, so a steady number of draws of steady
/// sizes allocates nothing once warm.
struct Graphics
{
    Graphics() = delete;

    static constexpr int kMaxInstancesPerDraw = 5000;

    /// Records `count` instances, the first `count` of `matrices`. Returns the number of
    /// draws recorded: 0 for count 0, and (with an error logged) for a null mesh or
    /// material, a submesh outside the mesh's, a negative count or one beyond the matrices.
    static int DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                 const std::shared_ptr<Material>& material,
                                 std::span<const Matrix4x4> matrices, int count,
                                 const InstancedDrawSettings& settings = {});

    /// Draws recorded since the last render stage, in call order. Valid until the next
    /// draw or render stage.
    static std::span<const InstancedDraw> pendingDraws();
    /// The draws the last render stage took, in call order. Valid until the next render stage.
    static std::span<const InstancedDraw> drawsLastFrame();

    /// The render stage's step: the pending draws become the last frame's.
    static void TakePendingDraws();
    static void ResetForTests();
};

}
