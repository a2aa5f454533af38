/*
 * Draws a frame with OpenGL from the engine's registries of cameras, renderers, terrains and
 * canvases. Render clears the framebuffer, runs DrawCamera for the usable cameras in depth order,
 * frees uploads whose source has died, and lays the screen UI on top. DrawCamera draws opaque
 * meshes and terrains first, then blended lines, particles, texts and world-space boards, which
 * test against the depth already written. Mesh and terrain data is cached on the GPU by address,
 * while lines, particles and UI are rebuilt on the CPU and uploaded again. The passes share GL
 * state and scratch vectors, so each one restores what it changes, and a GL context must be
 * current throughout.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/UiBatcher.h"
#include "engine/render/gl/detail/Gl.h"
#include "engine/render/gl/detail/GlProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Screen.h"

namespace engine
{

namespace
{

// Attribute locations 0 to 2 must match the pointers set in UploadVertices. The world position is
// passed on because the fragment shader measures fog by distance from the camera, and the normal
// is left unnormalised because that shader normalises it after interpolation.
constexpr const char* kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Fog modes follow RenderSettings' FogMode (1 linear, 2 exponential, 3 exponential squared;
// 0 off), on the distance from the camera.
constexpr const char* kSceneFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main()
{
    vec4 base = uColor * vColor;
    vec3 color = base.rgb;
    if (uLit == 1)
    {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        color = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    float distance = length(vWorld - uCameraPosition);
    float kept = 1.0;
    if (uFogMode == 1)
        kept = clamp((uFog.z - distance) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
    else if (uFogMode == 2)
        kept = exp(-uFog.x * distance);
    else if (uFogMode == 3)
        kept = exp(-(uFog.x * distance) * (uFog.x * distance));
    fragColor = vec4(mix(uFogColor, color, kept), base.a);
}
)";

// Positions lie in a flat plane at z = 0; uTransform alone decides whether that plane is the
// screen or a board in the world.
constexpr const char* kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// The atlas has one channel, read as coverage that scales alpha. A plain box samples the opaque
// texel, gets 1 and keeps its own colour, so no second shader is needed.
constexpr const char* kUiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main()
{
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// Interleaved scene vertex: position, normal, colour.
struct SceneVertex
{
    // Ten tightly packed floats. UploadVertices derives the stride and the attribute offsets from
    // this struct, so a field added or moved here needs a matching change there and in the scene
    // vertex shader.
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, a;
};

// What decides whether a cached upload still matches its mesh. Meshes carry no version, so
// the arrays' addresses and sizes stand in: setting an array replaces its storage. A mesh
// marked dynamic is uploaded again every frame.
struct MeshSignature
{
    const void* vertices = nullptr;
    const void* triangles = nullptr;
    const void* normals = nullptr;
    const void* colors = nullptr;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    int subMeshes = 0;

    // Compares every field, so one changed address or count is enough to cause a new upload.
    bool operator==(const MeshSignature&) const = default;

    static MeshSignature Of(const Mesh& mesh)
    {
        return {mesh.vertices().data(), mesh.triangles().data(), mesh.normals().data(), mesh.colors().data(),
                mesh.vertices().size(), mesh.triangles().size(), mesh.subMeshCount()};
    }
};

// One vertex array with its two buffers; vao == 0 means nothing has been created yet. The struct
// has no destructor that frees GL objects, so DeleteGpuMesh must run before an entry is dropped.
// The owner is a weak_ptr<void> so that meshes and terrain data fit the same cache without being
// kept alive by it.
struct GpuMesh
{
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    MeshSignature signature;
    std::uint64_t terrainVersion = 0;
    std::weak_ptr<void> owner;
};

// One glDrawElements call waiting to be sorted. The pointers are borrowed: the material belongs to
// its renderer or instanced draw, the mesh to the upload cache, so a MeshDraw must not be used
// after the DrawCamera call that made it.
struct MeshDraw
{
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    int indexStart = 0;
    int indexCount = 0;
    Matrix4x4 model;
    Color color = Color::white;
};

// Creates the GL objects on first use and replaces their contents on later calls. It leaves
// gpu.vao bound, and DrawLines and DrawParticles rely on that to draw straight afterwards.
void UploadVertices(GpuMesh& gpu, const std::vector<SceneVertex>& vertices,
                    const std::vector<unsigned>& indices)
{
    if (gpu.vao == 0)
    {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                              reinterpret_cast<void*>(offsetof(SceneVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                              reinterpret_cast<void*>(offsetof(SceneVertex, r)));
    }
    // The vertex array remembers its element buffer, so binding it brings the right one back. The
    // GL_ARRAY_BUFFER binding is not part of that state and has to be set by hand, or the vertices
    // would go into whichever buffer was bound last.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
}

// Resetting to a default GpuMesh brings vao back to 0, so a second call does nothing and a later
// UploadVertices would create fresh objects.
void DeleteGpuMesh(GpuMesh& gpu)
{
    if (gpu.vao != 0)
    {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
    gpu = {};
}

// "_Color" wins over "_BaseColor" when a material has both; a missing material or one with neither
// property gives white, which leaves the vertex colours unchanged.
Color MaterialColor(const Material* material)
{
    if (material == nullptr)
        return Color::white;
    if (material->HasProperty("_Color"))
        return material->GetColor("_Color");
    if (material->HasProperty("_BaseColor"))
        return material->GetColor("_BaseColor");
    return Color::white;
}

// Writes to the program currently in use, so glUseProgram must come first.
void SetMatrix(GLint location, const Matrix4x4& m)
{
    // Matrix4x4 is stored column by column, as GL reads it.
    const float values[16] = {m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
                              m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33};
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

// Particle shaders that add light name themselves so ("Particles/Additive", "Legacy
// Shaders/Particles/Additive"); every other material blends by alpha.
bool IsAdditive(const Material& material)
{
    return material.shaderName().find("Additive") != std::string::npos;
}

// Snow: terrain layers carry no colour, and every terrain of this engine's games is a slope.
constexpr Color kTerrainColor{0.93f, 0.95f, 1.0f, 1.0f};

}

// Everything that lives between frames. The vectors and draw lists are members rather than locals
// so that their storage is reused; their contents are only meaningful within the pass that fills
// them.
struct GlRenderer::State
{
    GlRendererSettings settings;
    detail::GlProgram scene;
    detail::GlProgram ui;
    FontAtlas font;
    UiBatcher batcher;
    GLuint atlasTexture = 0;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    // Shared buffers for all ribbons and all particle quads, overwritten for each camera because
    // both kinds of geometry are turned towards the eye. They stand outside the mesh cache, have
    // no owner, and are freed only by the destructor.
    GpuMesh lines;
    GpuMesh particleQuads;

    // One system's particles under one material: a run of particleQuads' indices.
    struct ParticleBatch
    {
        int indexStart = 0;
        int indexCount = 0;
        Color color = Color::white;
        bool additive = false;
    };

    // Uploads keyed by the address of a Mesh or a TerrainData. An address can be reused after its
    // object dies, which is why a hit also requires a live owner. References to entries survive
    // insertions, so pointers collected in draws stay valid while more meshes are added.
    std::unordered_map<const void*, GpuMesh> meshes;
    std::vector<Camera*> cameras;
    std::vector<MeshDraw> draws;
    std::vector<SceneVertex> scratchVertices;
    std::vector<unsigned> scratchIndices;
    std::vector<Vector3> linePoints;
    // Distance along the view direction paired with the particle's index, so sorting moves small
    // pairs and leaves the particle system's own array alone.
    std::vector<std::pair<float, int>> particleOrder;
    std::vector<ParticleBatch> particleBatches;
    DrawList uiList;
    DrawList textMeshList;
    std::vector<DrawList> worldUiLists;
    std::vector<Canvas*> worldUiRoots;
    // Both counters restart in Render and add up over all cameras. meshDraws counts renderer and
    // instanced mesh draws only; drawCalls also includes terrains, lines, particles and UI
    // batches.
    int meshDraws = 0;
    int drawCalls = 0;

    // The constructor fills these by position, so their order must stay the same as the list of
    // glGetUniformLocation calls there.
    struct SceneUniforms
    {
        GLint model, viewProjection, color, lit, lightDirection, lightColor, ambient, cameraPosition, fogMode,
            fogColor, fog;
    } su{};
    GLint uiTransform = -1;

    const Light* FindLight();
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    GpuMesh* TerrainFor(const std::shared_ptr<TerrainData>& data);
    void DrawCamera(Camera& camera, int width, int height);
    void DrawLines(const Camera& camera);
    void DrawParticles(const Camera& camera);
    void DrawUi(int width, int height);
    void DrawTextMeshes(const Camera& camera, const Matrix4x4& viewProjection);
    void DrawWorldSpaceUi(const Camera& camera, const Matrix4x4& viewProjection);
    /// Draws the batcher's triangles with `transform` taking the canvas plane to clip space;
    /// clipped batches are cut by a scissor with `toPixels` taking the plane to framebuffer
    /// pixels, or not at all without it.
    void DrawBatches(const Matrix4x4& transform, std::optional<Vector2> toPixels);
};

// Needs a current GL context, since it builds programs and buffers at once. The font is loaded
// before the texture upload because the pixels are copied to the GPU here and not refreshed later.
// A failed font load does not stop construction: the opaque block still lets boxes draw.
GlRenderer::GlRenderer(GlRendererSettings settings) : _state(std::make_unique<State>())
{
    State& s = *_state;
    s.settings = std::move(settings);
    s.scene = detail::GlProgram("scene", kSceneVertexShader, kSceneFragmentShader);
    s.ui = detail::GlProgram("ui", kUiVertexShader, kUiFragmentShader);
    s.font.Load(s.settings.fontPath);
    const GLuint p = s.scene.id();
    s.su = {glGetUniformLocation(p, "uModel"),
            glGetUniformLocation(p, "uViewProjection"),
            glGetUniformLocation(p, "uColor"),
            glGetUniformLocation(p, "uLit"),
            glGetUniformLocation(p, "uLightDirection"),
            glGetUniformLocation(p, "uLightColor"),
            glGetUniformLocation(p, "uAmbient"),
            glGetUniformLocation(p, "uCameraPosition"),
            glGetUniformLocation(p, "uFogMode"),
            glGetUniformLocation(p, "uFogColor"),
            glGetUniformLocation(p, "uFog")};
    s.uiTransform = s.ui.Uniform("uTransform");

    glGenTextures(1, &s.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    // Rows are single bytes with no padding; GL's default alignment of 4 would misread them if the
    // atlas width stopped being a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 s.font.pixels().data());
    // The texture has no mipmaps, and GL's default minifying filter expects them; without this
    // setting the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    using V = UiBatcher::Vertex;
    // Locations 0, 1 and 2 are position, texture coordinates and colour in kUiVertexShader. The
    // vertex array records this layout once, so DrawBatches only has to refill the buffer.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, r)));
    glBindVertexArray(0);
}

// The GL context must still be current here. The loop frees the GL objects by hand because
// destroying the map would only drop their names.
GlRenderer::~GlRenderer()
{
    State& s = *_state;
    for (auto& [key, gpu] : s.meshes)
        DeleteGpuMesh(gpu);
    DeleteGpuMesh(s.lines);
    DeleteGpuMesh(s.particleQuads);
    glDeleteTextures(1, &s.atlasTexture);
    glDeleteVertexArrays(1, &s.uiVao);
    glDeleteBuffers(1, &s.uiVbo);
}

// Both programs must have been built. Render checks each one separately, so with only one of them
// that half of the picture is still drawn.
bool GlRenderer::ready() const
{
    return _state->scene.id() != 0 && _state->ui.id() != 0;
}

int GlRenderer::meshDrawsLastFrame() const
{
    return _state->meshDraws;
}

int GlRenderer::drawCallsLastFrame() const
{
    return _state->drawCalls;
}

// Returns the first enabled directional light, so with several of them the earliest in the
// registry lights the whole scene. Null makes DrawCamera use its built-in light.
const Light* GlRenderer::State::FindLight()
{
    // The registry is in enable order and small, so a walk each frame costs less than keeping
    // a found light valid across disables and destruction.
    for (const Light* candidate : RenderSystem::lights())
    {
        if (candidate->IsAlive() && candidate->isActiveAndEnabled() &&
            candidate->type() == LightType::Directional)
            return candidate;
    }
    return nullptr;
}

// Returns the GPU copy of a mesh, uploading it when the cached one no longer matches, or null when
// there is nothing to draw. The pointer stays good until Render drops dead uploads after the last
// camera.
GpuMesh* GlRenderer::State::MeshFor(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty())
        return nullptr;
    GpuMesh& gpu = meshes[mesh.get()];
    const MeshSignature signature = MeshSignature::Of(*mesh);
    // The owner check catches a new mesh allocated at a dead one's address, whose arrays could
    // match the old signature too. A dynamic mesh fails this test on each call, so it is uploaded
    // again for each renderer and camera that asks for it.
    if (gpu.vao != 0 && gpu.signature == signature && !mesh->isDynamic() && !gpu.owner.expired())
        return &gpu;
    gpu.signature = signature;
    gpu.owner = mesh;

    const std::vector<Vector3>& positions = mesh->vertices();
    const std::vector<Vector3>* normals = &mesh->normals();
    // Stands in when the mesh has no normals or a count that differs from its vertices. It is
    // declared outside the if because normals may point into it until the vertex loop is done. The
    // caller's mesh is left unchanged.
    Mesh withNormals;
    if (normals->size() != positions.size())
    {
        withNormals.SetVertices(positions);
        withNormals.SetTriangles(mesh->triangles());
        withNormals.RecalculateNormals();
        normals = &withNormals.normals();
    }
    const std::vector<Color>& colors = mesh->colors();
    scratchVertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        const Vector3& p = positions[i];
        const Vector3 n = i < normals->size() ? (*normals)[i] : Vector3::up;
        // Colours are used only when there is exactly one per vertex; otherwise the whole mesh is
        // white.
        const Color c = colors.size() == positions.size() ? colors[i] : Color::white;
        scratchVertices[i] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
    }
    scratchIndices.clear();
    const auto vertexCount = static_cast<unsigned>(positions.size());
    // An index outside the vertices becomes 0, so the GPU cannot read past the buffer: with 4
    // vertices, both -1 and 7 turn into 0. Replacing rather than dropping keeps the index count,
    // which the sub-mesh ranges depend on.
    for (int index : mesh->triangles())
        scratchIndices.push_back(
            index >= 0 && static_cast<unsigned>(index) < vertexCount ? static_cast<unsigned>(index) : 0u);
    UploadVertices(gpu, scratchVertices, scratchIndices);
    return &gpu;
}

// The terrain counterpart of MeshFor: it builds a grid of r x r vertices from the heightmap and
// rebuilds it only when heightsVersion changes or the cached owner has died.
GpuMesh* GlRenderer::State::TerrainFor(const std::shared_ptr<TerrainData>& data)
{
    if (!data)
        return nullptr;
    GpuMesh& gpu = meshes[data.get()];
    if (gpu.vao != 0 && gpu.terrainVersion == data->heightsVersion() && !gpu.owner.expired())
        return &gpu;
    gpu.terrainVersion = data->heightsVersion();
    gpu.owner = data;
    const int r = data->heightmapResolution();
    const Vector3 step = data->heightmapScale();
    scratchVertices.resize(static_cast<std::size_t>(r) * static_cast<std::size_t>(r));
    for (int y = 0; y < r; ++y)
    {
        for (int x = 0; x < r; ++x)
        {
            // u and v run from 0 to 1 inclusive: at a resolution of 33 the last column is 32 / 32
            // = 1. Dividing by r instead would leave the far edges with normals from inside the
            // terrain.
            const float u = static_cast<float>(x) / static_cast<float>(r - 1);
            const float v = static_cast<float>(y) / static_cast<float>(r - 1);
            const Vector3 n = data->GetInterpolatedNormal(u, v);
            const Color& c = kTerrainColor;
            // Row by row, so sample (x, y) is vertex y * r + x, which the index loop below counts
            // on. Heightmap y becomes local z. Positions are relative to the terrain's corner, and
            // DrawCamera adds its world position.
            scratchVertices[static_cast<std::size_t>(y * r + x)] = {static_cast<float>(x) * step.x,
                                                                    data->GetHeight(x, y),
                                                                    static_cast<float>(y) * step.z,
                                                                    n.x,
                                                                    n.y,
                                                                    n.z,
                                                                    c.r,
                                                                    c.g,
                                                                    c.b,
                                                                    c.a};
        }
    }
    // The collider's split: each cell along the diagonal from (x, y) to (x + 1, y + 1).
    scratchIndices.clear();
    for (int y = 0; y + 1 < r; ++y)
    {
        for (int x = 0; x + 1 < r; ++x)
        {
            // With r = 3 the first cell has a = 0, b = 1, c = 3, d = 4 and gives triangles 0, 4, 1
            // and 0, 3, 4. The loops stop one short of r because the last row and column have no
            // neighbour beyond them.
            const auto a = static_cast<unsigned>(y * r + x);
            const auto b = a + 1;
            const auto c = a + static_cast<unsigned>(r);
            const auto d = c + 1;
            scratchIndices.insert(scratchIndices.end(), {a, d, b, a, c, d});
        }
    }
    // Terrains use only this field of the signature: DrawCamera reads it as the number of indices
    // to draw.
    gpu.signature.indexCount = scratchIndices.size();
    UploadVertices(gpu, scratchVertices, scratchIndices);
    return &gpu;
}

// Draws one frame into the bound framebuffer of width x height pixels. Swapping buffers is left to
// the caller.
void GlRenderer::Render(int width, int height)
{
    State& s = *_state;
    s.meshDraws = 0;
    s.drawCalls = 0;
    // glClear obeys the scissor test and the depth mask, so both are reset first; otherwise state
    // left from outside could keep parts of the last frame or its depth.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& empty = s.settings.emptyColor;
    glClearColor(empty.r, empty.g, empty.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Sorted in a copy, which leaves the registry's order alone. The sort is stable, so cameras of
    // equal depth keep that order, and higher depths draw later, over the earlier ones.
    s.cameras.assign(RenderSystem::cameras().begin(), RenderSystem::cameras().end());
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    if (s.scene.id() != 0)
    {
        for (Camera* camera : s.cameras)
        {
            // Cameras drawing into textures have no picture to show yet.
            if (camera->IsAlive() && camera->isActiveAndEnabled() && !camera->targetTexture())
                s.DrawCamera(*camera, width, height);
        }
    }

    // Uploads whose mesh or terrain is gone are dropped.
    for (auto it = s.meshes.begin(); it != s.meshes.end();)
    {
        // This runs after the cameras are done, when no MeshDraw is still in use. The GL objects
        // go before the map entry, since erasing it would lose their names, and erase hands back
        // the next valid iterator.
        if (it->second.owner.expired())
        {
            DeleteGpuMesh(it->second);
            it = s.meshes.erase(it);
        }
        else
            ++it;
    }

    // Last, so the screen UI covers the pictures of all cameras.
    if (s.ui.id() != 0)
        s.DrawUi(width, height);
}

// Draws one camera's view over the whole framebuffer. The scene program stays in use from the
// uniform setup until the text and board passes switch to the UI program, so everything that needs
// scene uniforms must come before those.
void GlRenderer::State::DrawCamera(Camera& camera, int width, int height)
{
    // Each camera covers the full framebuffer, so one that clears colour wipes what earlier
    // cameras drew. Depth keeps their picture but lets this camera draw over it, and Nothing also
    // keeps their depth values.
    switch (camera.clearFlags())
    {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
    {
        // No skybox is drawn: its place is the camera's background colour.
        const Color& c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    const Transform& eye = camera.transform();
    // A height of 0, as with a minimised window, falls back to a square picture instead of
    // dividing by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // orthographicSize is half the visible height: a size of 5 at 1600 x 800 has an aspect of 2
    // and shows 20 x 10 units.
    const Matrix4x4 projection =
        camera.orthographic()
            ? Matrix4x4::Ortho(-camera.orthographicSize() * aspect, camera.orthographicSize() * aspect,
                               -camera.orthographicSize(), camera.orthographicSize(), camera.nearClipPlane(),
                               camera.farClipPlane())
            : Matrix4x4::Perspective(camera.fieldOfView(), aspect, camera.nearClipPlane(),
                                     camera.farClipPlane());
    // The engine's camera looks along +z (left-handed); GL's view space looks along -z.
    const Matrix4x4 view = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
                           Matrix4x4::TRS(eye.position(), eye.rotation(), Vector3::one).inverse();
    // Read from right to left: a world point goes through the view first and the projection
    // second.
    const Matrix4x4 viewProjection = projection * view;

    glUseProgram(scene.id());
    // Set anew for each camera because blended passes and DrawUi change these states. Culling is
    // off, so both sides of a triangle are drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    SetMatrix(su.viewProjection, viewProjection);
    const Vector3 cameraPosition = eye.position();
    glUniform3f(su.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);

    const Light* sun = FindLight();
    // This is the direction the light travels, which the shader negates before comparing it with
    // the normal. Without a directional light, a soft grey one slanting downwards keeps shapes
    // readable.
    const Vector3 lightDirection =
        sun != nullptr ? sun->transform().forward() : Vector3(0.3f, -1.0f, 0.4f).normalized();
    const Color lightColor = sun != nullptr ? sun->color() * sun->intensity() : Color(0.8f, 0.8f, 0.8f, 1.0f);
    glUniform3f(su.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
    glUniform3f(su.lightColor, lightColor.r, lightColor.g, lightColor.b);
    const Color ambient = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
    glUniform3f(su.ambient, ambient.r, ambient.g, ambient.b);
    const SceneRenderSettings& look = RenderSettings::current();
    // Mode 0 matches none of the shader's branches, so the kept share stays 1 and the fog colour
    // does not show.
    glUniform1i(su.fogMode, look.fog ? static_cast<int>(look.fogMode) : 0);
    glUniform3f(su.fogColor, look.fogColor.r, look.fogColor.g, look.fogColor.b);
    // Packed as x = density, y = start, z = end. In linear mode, with start 10 and end 50, a point
    // at distance 20 keeps (50 - 20) / 40 = 0.75 of its own colour.
    glUniform3f(su.fog, look.fogDensity, look.fogStartDistance, look.fogEndDistance);
    // Meshes and terrains count on this value; DrawLines and DrawParticles set it to 0 and put it
    // back.
    glUniform1i(su.lit, 1);

    // Draws are gathered first and issued after sorting, so that state changes can be grouped
    // across all renderers.
    draws.clear();
    for (Renderer* renderer : RenderSystem::renderers())
    {
        // The final types are told apart by typeid: no dynamic_cast per renderer per frame.
        if (typeid(*renderer) != typeid(MeshRenderer) || !renderer->IsAlive() || !renderer->isVisible() ||
            !camera.DrawsLayer(renderer->gameObject().layer()))
            continue;
        const auto* filter = renderer->gameObject().GetComponent<MeshFilter>();
        if (filter == nullptr)
            continue;
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
        GpuMesh* gpu = MeshFor(mesh);
        if (gpu == nullptr)
            continue;
        const Matrix4x4 model = renderer->transform().localToWorldMatrix();
        const std::vector<std::shared_ptr<Material>>& materials = renderer->sharedMaterials();
        const int subMeshes = mesh->subMeshCount();
        // One draw per material slot. Slots beyond the last sub-mesh draw that sub-mesh again:
        // with 2 sub-meshes and 3 materials, slot 2 repeats sub-mesh 1. Sub-meshes beyond the last
        // material are not drawn.
        for (std::size_t slot = 0; slot < materials.size(); ++slot)
        {
            if (!materials[slot] || subMeshes == 0)
                continue;
            const SubMeshDescriptor range = mesh->GetSubMesh(std::min(static_cast<int>(slot), subMeshes - 1));
            if (range.indexCount <= 0)
                continue;
            draws.push_back({materials[slot].get(), gpu, range.indexStart, range.indexCount, model,
                             MaterialColor(materials[slot].get())});
        }
    }
    // Instanced draws of this frame (Graphics), one mesh draw per matrix; they are not culled.
    for (const InstancedDraw& instanced : Graphics::drawsLastFrame())
    {
        if (!camera.DrawsLayer(instanced.settings.layer) || !instanced.material)
            continue;
        GpuMesh* gpu = MeshFor(instanced.mesh);
        // The order of these tests matters: MeshFor returns null for a null mesh, so the sub-mesh
        // count is read only once the mesh is known to exist.
        if (gpu == nullptr || instanced.subMesh < 0 || instanced.subMesh >= instanced.mesh->subMeshCount())
            continue;
        const SubMeshDescriptor range = instanced.mesh->GetSubMesh(instanced.subMesh);
        if (range.indexCount <= 0)
            continue;
        const Color color = MaterialColor(instanced.material.get());
        for (const Matrix4x4& model : instanced.matrices)
            draws.push_back(
                {instanced.material.get(), gpu, range.indexStart, range.indexCount, model, color});
    }
    // Groups equal materials, then equal meshes, so the loop below rebinds as little as possible.
    // The addresses serve only as grouping keys. Drawing out of depth order is fine here because
    // blending is off and the depth test settles what is visible.
    std::sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    const Material* boundMaterial = nullptr;
    const GpuMesh* boundMesh = nullptr;
    for (std::size_t i = 0; i < draws.size(); ++i)
    {
        const MeshDraw& draw = draws[i];
        // The colour can be set once per material because it was computed from the material alone,
        // so all draws of one group carry the same value.
        if (i == 0 || draw.material != boundMaterial)
        {
            boundMaterial = draw.material;
            glUniform4f(su.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
        }
        if (draw.mesh != boundMesh)
        {
            boundMesh = draw.mesh;
            glBindVertexArray(draw.mesh->vao);
        }
        SetMatrix(su.model, draw.model);
        // GL takes the start as a byte offset into the element buffer: indexStart 36 becomes 36 *
        // 4 = 144.
        glDrawElements(
            GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(draw.indexStart) * sizeof(unsigned)));
        ++meshDraws;
        ++drawCalls;
    }

    // Clears the last material's colour, which would otherwise tint the terrain. The terrain's
    // colour is already in its vertices.
    glUniform4f(su.color, 1.0f, 1.0f, 1.0f, 1.0f);
    for (Terrain* terrain : Terrain::activeTerrains())
    {
        if (!camera.DrawsLayer(terrain->gameObject().layer()))
            continue;
        GpuMesh* gpu = TerrainFor(terrain->terrainData());
        if (gpu == nullptr)
            continue;
        // Only the position is applied; a rotation or scale on the terrain's object has no effect
        // on the drawing.
        SetMatrix(su.model, Matrix4x4::Translate(terrain->GetPosition()));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu->signature.indexCount), GL_UNSIGNED_INT,
                       nullptr);
        ++drawCalls;
    }

    // These come after all opaque geometry because they blend with the colours already in the
    // framebuffer and must be hidden by the depth already written.
    DrawLines(camera);
    DrawParticles(camera);
    if (ui.id() != 0)
    {
        DrawTextMeshes(camera, viewProjection);
        DrawWorldSpaceUi(camera, viewProjection);
    }
    glBindVertexArray(0);
}

namespace
{

// A ribbon facing the eye through `points`: each segment is a quad as wide as the line at its
// ends; width and colour are functions of the position along the line (0 first, 1 last).
template <typename WidthAt, typename ColorAt>
void AppendRibbon(const std::vector<Vector3>& points, Vector3 eye, WidthAt widthAt, ColorAt colorAt,
                  std::vector<SceneVertex>& out)
{
    // Fewer than two points give zero or minus one segments, so the loop adds nothing.
    const int segments = static_cast<int>(points.size()) - 1;
    for (int i = 0; i < segments; ++i)
    {
        const Vector3 a = points[static_cast<std::size_t>(i)];
        const Vector3 b = points[static_cast<std::size_t>(i) + 1];
        // The position along the line goes by point count, not by length: with 5 points the ends
        // fall at 0, 0.25, 0.5, 0.75 and 1, however far apart the points are.
        const float ta = static_cast<float>(i) / static_cast<float>(segments);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Perpendicular to both the segment and the line of sight, so the quad shows its full
        // width to the eye. The result is near zero when the two points coincide or the segment
        // points straight at the eye; such a segment is skipped, as it has no direction to
        // normalise.
        Vector3 side = Vector3::Cross(b - a, eye - a);
        if (side.sqrMagnitude() < 1e-12f)
            continue;
        side = side.normalized();
        const Vector3 sa = side * (widthAt(ta) * 0.5f);
        const Vector3 sb = side * (widthAt(tb) * 0.5f);
        const Color ca = colorAt(ta);
        const Color cb = colorAt(tb);
        // The normal is a filler that completes the vertex layout; ribbons are drawn unlit.
        auto vertex = [](Vector3 p, const Color& c) {
            return SceneVertex{p.x, p.y, p.z, 0.0f, 1.0f, 0.0f, c.r, c.g, c.b, c.a};
        };
        out.insert(out.end(), {vertex(a - sa, ca), vertex(a + sa, ca), vertex(b + sb, cb), vertex(a - sa, ca),
                               vertex(b + sb, cb), vertex(b - sb, cb)});
    }
}

}

// Collects the ribbons of all visible line and trail renderers in world space and draws them with
// a single call. It needs the scene program and the view uniforms set by DrawCamera.
void GlRenderer::State::DrawLines(const Camera& camera)
{
    scratchVertices.clear();
    const Vector3 eye = camera.transform().position();
    for (Renderer* renderer : RenderSystem::renderers())
    {
        const std::type_info& type = typeid(*renderer);
        if ((type != typeid(LineRenderer) && type != typeid(TrailRenderer)) || !renderer->IsAlive() ||
            !renderer->isVisible() || !camera.DrawsLayer(renderer->gameObject().layer()))
            continue;
        linePoints.clear();
        if (type == typeid(LineRenderer))
        {
            const auto& line = static_cast<const LineRenderer&>(*renderer);
            // Positions already in world space pass through the identity; local ones follow the
            // object's transform.
            const Matrix4x4 toWorld =
                line.useWorldSpace() ? Matrix4x4::identity : line.transform().localToWorldMatrix();
            for (const Vector3& point : line.GetPositions())
                linePoints.push_back(toWorld.MultiplyPoint3x4(point));
            // The first point is repeated to close the outline, so a loop of 4 points has 4
            // segments. With two points it would only draw the same segment back again.
            if (line.loop() && linePoints.size() > 2)
                linePoints.push_back(linePoints.front());
            AppendRibbon(
                linePoints, eye, [&](float t) { return line.WidthAt(t); },
                [&](float t) { return line.ColorAt(t); }, scratchVertices);
        }
        else
        {
            // A trail starts (start width and colour) at its newest point, by the object, and
            // ends at its oldest.
            const auto& trail = static_cast<const TrailRenderer&>(*renderer);
            for (int i = trail.positionCount() - 1; i >= 0; --i)
                linePoints.push_back(trail.GetPosition(i));
            AppendRibbon(
                linePoints, eye,
                [&](float t) {
                    return Mathf::Lerp(trail.startWidth(), trail.endWidth(), t) * trail.widthMultiplier();
                },
                [&](float t) { return Color::Lerp(trail.startColor(), trail.endColor(), t); },
                scratchVertices);
        }
    }
    if (scratchVertices.empty())
        return;
    // AppendRibbon writes each triangle's corners out in full, so the indices simply count up.
    // They exist because UploadVertices and the shared vertex layout work with an element buffer.
    scratchIndices.resize(scratchVertices.size());
    for (std::size_t i = 0; i < scratchIndices.size(); ++i)
        scratchIndices[i] = static_cast<unsigned>(i);
    UploadVertices(lines, scratchVertices, scratchIndices);
    // Lighting is off because the normals are fillers, and the white uniform lets the vertex
    // colours through unchanged. The model is the identity because the points are already in world
    // space.
    glUniform1i(su.lit, 0);
    glUniform4f(su.color, 1.0f, 1.0f, 1.0f, 1.0f);
    SetMatrix(su.model, Matrix4x4::identity);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_BLEND);
    glUniform1i(su.lit, 1);
    ++drawCalls;
}

// Builds one camera-facing quad per particle for all systems, uploads them together, then issues
// one draw per system, since blending and material colour can differ between systems. The systems
// follow registry order; depth sorting happens only inside each one.
void GlRenderer::State::DrawParticles(const Camera& camera)
{
    scratchVertices.clear();
    scratchIndices.clear();
    particleBatches.clear();
    const Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();
    const Vector3 forward = eye.forward();
    const Vector3 right = eye.right();
    const Vector3 up = eye.up();
    for (Renderer* renderer : RenderSystem::renderers())
    {
        // Not culled by isVisible: the render layer's particle bounds are a reach from the
        // object, which world-space particles left behind and gravity can leave.
        if (typeid(*renderer) != typeid(ParticleSystemRenderer) || !renderer->IsAlive() ||
            !camera.DrawsLayer(renderer->gameObject().layer()))
            continue;
        const auto* system = renderer->gameObject().GetComponent<ParticleSystem>();
        const std::vector<std::shared_ptr<Material>>& materials = renderer->sharedMaterials();
        // Only the first material is used, so a system without one in that slot is not drawn.
        if (system == nullptr || system->particleCount() == 0 || materials.empty() || !materials.front())
            continue;
        const std::vector<ParticleSystem::Particle>& particles = system->particles();
        particleOrder.clear();
        // Depth is measured along the camera's forward axis, not as straight distance. Depths 2, 9
        // and 5 end up in the order 9, 5, 2.
        for (std::size_t i = 0; i < particles.size(); ++i)
            particleOrder.emplace_back(
                Vector3::Dot(system->WorldPosition(particles[i]) - eyePosition, forward),
                static_cast<int>(i));
        // Back to front, so alpha-blended particles cover the ones behind them.
        std::sort(particleOrder.begin(), particleOrder.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        const auto indexStart = static_cast<int>(scratchIndices.size());
        for (const auto& [depth, index] : particleOrder)
        {
            const ParticleSystem::Particle& particle = particles[static_cast<std::size_t>(index)];
            const Vector3 centre = system->WorldPosition(particle);
            const Color c = system->CurrentColor(particle);
            // The quad is spanned by the camera's own axes, which makes it face the screen. Half
            // the size goes each way from the centre, so a startSize of 2 reaches 1 unit to each
            // side.
            const Vector3 across = right * (particle.startSize * 0.5f);
            const Vector3 along = up * (particle.startSize * 0.5f);
            const auto base = static_cast<unsigned>(scratchVertices.size());
            for (const Vector3& corner : {centre - across - along, centre + across - along,
                                          centre + across + along, centre - across + along})
                scratchVertices.push_back(
                    {corner.x, corner.y, corner.z, 0.0f, 1.0f, 0.0f, c.r, c.g, c.b, c.a});
            // Four shared corners form two triangles: the third particle starts at vertex 8 and
            // gives 8, 9, 10 and 8, 10, 11.
            scratchIndices.insert(scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        const Material& material = *materials.front();
        // The run covers the indices this system has just added, so it must be recorded before the
        // next system appends its own.
        particleBatches.push_back({indexStart, static_cast<int>(scratchIndices.size()) - indexStart,
                                   MaterialColor(&material), IsAdditive(material)});
    }
    if (particleBatches.empty())
        return;
    UploadVertices(particleQuads, scratchVertices, scratchIndices);
    glUniform1i(su.lit, 0);
    SetMatrix(su.model, Matrix4x4::identity);
    glEnable(GL_BLEND);
    // Hidden by what stands in front, but they do not hide each other or what comes later.
    glDepthMask(GL_FALSE);
    for (const ParticleBatch& batch : particleBatches)
    {
        // With GL_ONE the background is kept in full and the particle's light is added to it;
        // otherwise the particle's alpha decides how much of the background it replaces.
        glBlendFunc(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform4f(su.color, batch.color.r, batch.color.g, batch.color.b, batch.color.a);
        glDrawElements(
            GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.indexStart) * sizeof(unsigned)));
        ++drawCalls;
    }
    // Writing must be on again before the next camera: glClear leaves the depth buffer untouched
    // while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUniform1i(su.lit, 1);
}

// Draws the overlay for the whole screen, once per frame and independent of any camera.
void GlRenderer::State::DrawUi(int width, int height)
{
    DrawList::BuildAll(uiList);
    batcher.Build(uiList, font);
    if (batcher.vertices().empty())
        return;
    // The draw list is in Screen pixels; the framebuffer may differ (a high-density display).
    const float screenWidth = static_cast<float>(Screen::width());
    const float screenHeight = static_cast<float>(Screen::height());
    // The overlay ignores scene depth, so list order alone decides what covers what. DrawCamera
    // turns the test back on for its own drawing.
    glDisable(GL_DEPTH_TEST);
    // Maps (0, 0) to the lower left corner and Screen's size to the upper right. The second
    // argument scales clip rectangles, because glScissor works in framebuffer pixels: a 1280 wide
    // Screen on a 2560 wide framebuffer gives a factor of 2.
    DrawBatches(Matrix4x4::Ortho(0.0f, screenWidth, 0.0f, screenHeight, -1.0f, 1.0f),
                Vector2(static_cast<float>(width) / screenWidth, static_cast<float>(height) / screenHeight));
}

// Draws each TextMesh in its object's plane. One draw list item is refilled for each object, and
// the batcher is rebuilt each time because the transform is a uniform shared by the whole batch.
// Without a loaded font there are no glyph boxes, so it stops at once.
void GlRenderer::State::DrawTextMeshes(const Camera& camera, const Matrix4x4& viewProjection)
{
    if (!font.loaded())
        return;
    if (textMeshList.items.empty())
        textMeshList.items.emplace_back();
    DrawList::Item& item = textMeshList.items.front();
    item.kind = DrawList::Kind::Text;
    // Like boards in the world: hidden by what stands in front, hiding nothing.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (Renderer* renderer : RenderSystem::renderers())
    {
        if (typeid(*renderer) != typeid(TextMesh) || !renderer->IsAlive() ||
            !renderer->isActiveAndEnabled() || !camera.DrawsLayer(renderer->gameObject().layer()))
            continue;
        const auto& textMesh = static_cast<const TextMesh&>(*renderer);
        // A line is fontSize x kUnitsPerPoint local units high, as the render layer measures it;
        // the batcher takes that as its pixel size in the object's plane.
        const float size = textMesh.fontSize() * TextMesh::kUnitsPerPoint;
        if (textMesh.text().empty() || size <= 0.0f || textMesh.color().a <= 0.0f)
            continue;
        // The anchor's point of the block (measured with the font) sits at the object's origin;
        // the lines line up inside the block by the alignment.
        const Vector2 block = batcher.MeasureText(textMesh.text(), size, font);
        // The anchor's number is read as a 3 x 3 grid, row by row. Value 5 gives column 2 and row
        // 1, so the rectangle starts at (-block.x, -block.y / 2); value 0 starts at (0, -block.y),
        // which puts the block's y range just below the origin.
        const int column = static_cast<int>(textMesh.anchor()) % 3;
        const int row = static_cast<int>(textMesh.anchor()) / 3;
        item.rect = Rect(-block.x * static_cast<float>(column) * 0.5f,
                         -block.y * static_cast<float>(2 - row) * 0.5f, block.x, block.y);
        item.text = textMesh.text();
        item.fontSize = size;
        item.color = textMesh.color();
        // Only the horizontal part varies: the rectangle has exactly the measured block's height,
        // so vertical placement is already settled by the anchor.
        item.alignment = textMesh.alignment() == TextAlignment::Left    ? TextAnchor::UpperLeft
                         : textMesh.alignment() == TextAlignment::Right ? TextAnchor::UpperRight
                                                                        : TextAnchor::UpperCenter;
        batcher.Build(textMeshList, font);
        if (!batcher.vertices().empty())
            DrawBatches(viewProjection * textMesh.transform().localToWorldMatrix(), std::nullopt);
    }
    // Depth writing has to be on for the next camera's clear and its opaque meshes.
    glDepthMask(GL_TRUE);
}

// Draws each world-space canvas as its own build and draw, since each has its own plane. A canvas
// that no longer exists or lies on a layer this camera does not draw is skipped.
void GlRenderer::State::DrawWorldSpaceUi(const Camera& camera, const Matrix4x4& viewProjection)
{
    // Boards in the world are hidden by what stands in front of them but hide nothing.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawList::BuildWorldSpace(worldUiLists, worldUiRoots);
    for (const DrawList& list : worldUiLists)
    {
        const Canvas* canvas = list.canvas.TryGet();
        if (canvas == nullptr || !camera.DrawsLayer(canvas->gameObject().layer()))
            continue;
        batcher.Build(list, font);
        // A board can be tilted in the world, where its clip rectangles no longer match an upright
        // framebuffer rectangle, so no scissor scale is passed and clipped batches are drawn
        // whole.
        if (!batcher.vertices().empty())
            DrawBatches(viewProjection * list.canvasToWorld, std::nullopt);
    }
    glDepthMask(GL_TRUE);
}

// Uploads whatever the batcher last built, so Build must come directly before it. Depth state is
// left to the caller. On return the UI program is still in use, while blending, the scissor test
// and the vertex array binding are off.
void GlRenderer::State::DrawBatches(const Matrix4x4& transform, std::optional<Vector2> toPixels)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id());
    SetMatrix(uiTransform, transform);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The sampler reads from texture unit 0, the one the atlas was just bound to.
    glUniform1i(ui.Uniform("uAtlas"), 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // All batches share one upload and draw their own range of it, so firstVertex needs no
    // adjustment.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batcher.vertices().size() * sizeof(UiBatcher::Vertex)),
                 batcher.vertices().data(), GL_STREAM_DRAW);
    for (const UiBatcher::Batch& batch : batcher.batches())
    {
        if (batch.vertexCount == 0)
            continue;
        if (batch.clip && toPixels)
        {
            glEnable(GL_SCISSOR_TEST);
            // The origin rounds down and the size rounds up to whole pixels: at a scale of 1.5, x
            // = 3 and width = 5 become 4 and 8. Negative sizes are raised to 0, because glScissor
            // rejects them; an empty rectangle then hides the batch.
            const auto x = static_cast<GLint>(std::floor(batch.clip->x * toPixels->x));
            const auto y = static_cast<GLint>(std::floor(batch.clip->y * toPixels->y));
            const auto w = static_cast<GLsizei>(std::ceil(std::max(batch.clip->width, 0.0f) * toPixels->x));
            const auto h = static_cast<GLsizei>(std::ceil(std::max(batch.clip->height, 0.0f) * toPixels->y));
            glScissor(x, y, w, h);
        }
        else
            glDisable(GL_SCISSOR_TEST);
        glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
        ++drawCalls;
    }
    // Left on, the scissor would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Reads the back buffer, so it belongs after Render and before the buffers are swapped, when the
// back buffer's contents become undefined. A size of zero or less returns an image without pixels.
RgbaImage GlRenderer::ReadFrame(int width, int height) const
{
    RgbaImage image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in and stops at the middle: with 5 rows, 0 trades with 4 and 1
    // with 3, while row 2 stays. Running over the full height would swap everything back.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(
            image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
            image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
            image.pixels.begin() +
                static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    // Every fourth byte is alpha. Blending also changes the framebuffer's alpha, so without this
    // step a saved picture could be see-through wherever something translucent was drawn.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

}
