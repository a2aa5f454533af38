/*
 * Checks how renderers, materials and meshes share or copy their data, and how a mesh's submeshes
 * and bounds reach the renderer. Reading a material or mesh through the instance accessor makes a
 * private copy on first use, while the shared accessors hand out the common object. Mesh edits go
 * through the shared pointer, so a renderer on the same object sees them when it is next asked for
 * its bounds or draws.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::NearEach;
using RendererTest = tests::EngineTest;

TEST_F(RendererTest, InstanceMaterialsLeaveTheSharedOnesAlone)
{
    auto shared = std::make_shared<Material>("Lit");
    shared->SetName("Lamp");
    shared->SetColor(Color::red);
    auto other = std::make_shared<Material>("Lit");
    auto& a = GameObject::Create("A").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterials({shared, other});
    b.SetSharedMaterial(shared);

    // The first call replaces slot 0 with a copy, and later calls return that same copy. The other
    // slot and the other renderer keep the shared materials.
    std::shared_ptr<Material> instance = a.material();
    ASSERT_NE(instance, shared);
    EXPECT_EQ(instance->name(), "Lamp (Instance)");
    EXPECT_EQ(a.material(), instance);
    instance->SetColor(Color::blue);
    instance->EnableKeyword("_EMISSION");
    EXPECT_EQ(shared->color(), Color::red);
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterials()[1], other);

    // Asking for all materials turns the remaining shared slots into copies too, but keeps the
    // instance that slot 0 already has.
    const auto all = a.materials();
    EXPECT_EQ(all[0], instance);
    EXPECT_NE(all[1], other);
    EXPECT_TRUE(a.IsInstance(1));

    // Assigning shared materials again drops the instances, even though the list is the same as
    // before.
    a.SetSharedMaterials({shared, other});
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_FALSE(a.IsInstance(0));
}

TEST_F(RendererTest, PropertiesReadAcrossKindsAndIdsMatchNames)
{
    Material m;
    m.SetFloat("_Progress", 0.25f);
    m.SetInt("_Count", 3);
    m.SetColor("_BaseColor", Color(1, 0.5f, 0, 1));
    m.SetVector(Shader::PropertyToID("_RevealAxis"), Vector4(0, 1, 0, 0));

    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Progress")), 0.25f);
    // The getters convert between kinds, so an int reads as a float and a colour as a vector. The
    // Has checks are strict: the colour below does not count as a float.
    EXPECT_FLOAT_EQ(m.GetFloat("_Count"), 3.0f);
    EXPECT_EQ(m.GetVector("_BaseColor"), Vector4(1, 0.5f, 0, 1));
    EXPECT_EQ(m.GetColor("_RevealAxis"), Color(0, 1, 0, 0));
    EXPECT_TRUE(m.HasProperty("_RevealAxis"));
    EXPECT_TRUE(m.HasColor("_BaseColor"));
    EXPECT_FALSE(m.HasFloat("_BaseColor"));
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    // The second name is put together at run time, so the ids can only match if they depend on the
    // text and not on the address of a literal.
    EXPECT_EQ(Shader::PropertyToID("_Progress"), Shader::PropertyToID(std::string("_Prog") + "ress"));
    EXPECT_NE(Shader::PropertyToID("_Progress"), Shader::PropertyToID("_RevealMin"));

    m.SetTextureOffset("_MainTex", {0.5f, 0});
    m.SetTextureScale("_MainTex", {2, 2});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 2));
}

TEST_F(RendererTest, PropertyBlockIsCopiedInAndOut)
{
    auto& renderer = GameObject::Create("Siren").AddComponent<MeshRenderer>();
    EXPECT_FALSE(renderer.HasPropertyBlock());
    MaterialPropertyBlock block;
    block.SetColor("_EmissionColor", Color(4, 0, 0, 1));
    renderer.SetPropertyBlock(block);
    // Changing the block after handing it over must not affect the renderer, which still returns
    // the red value.
    block.SetColor("_EmissionColor", Color::black);

    MaterialPropertyBlock read;
    renderer.GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_EmissionColor"), Color(4, 0, 0, 1));
    EXPECT_TRUE(renderer.HasPropertyBlock());
}

TEST_F(RendererTest, MeshFilterCopiesTheSharedMeshOnFirstMeshAccess)
{
    auto shared = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    auto& filter = GameObject::Create("Prop").AddComponent<MeshFilter>();
    filter.SetSharedMesh(shared);
    const std::shared_ptr<Mesh> own = filter.mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Box Instance");
    EXPECT_EQ(filter.mesh(), own);
    // Emptying the copy is the proof of separation: the shared box keeps its 24 vertices.
    own->Clear();
    EXPECT_EQ(shared->vertexCount(), 24);

    auto& empty = GameObject::Create("Empty").AddComponent<MeshFilter>();
    // With no shared mesh to copy, the first access supplies a new mesh, which then also counts as
    // the shared one.
    ASSERT_NE(empty.mesh(), nullptr);
    EXPECT_EQ(empty.sharedMesh(), empty.mesh());
}

TEST_F(RendererTest, RecalculatedMeshBoundsAreCarriedToWorldSpace)
{
    auto mesh = std::make_shared<Mesh>("Wedge");
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 1, 4}});
    mesh->SetTriangles({0, 2, 1});
    // Setting vertices does not update the bounds. They stay at their default until recalculated.
    EXPECT_EQ(mesh->bounds(), Bounds());
    mesh->RecalculateBounds();
    EXPECT_TRUE(NearEach(mesh->bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(NearEach(mesh->bounds().max(), {2, 1, 4}));

    auto& go = GameObject::Create("Prop");
    go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto& renderer = go.AddComponent<MeshRenderer>();
    go.transform().SetPosition({10, 0, 0});
    go.transform().SetRotation(Quaternion::Euler(0, 90, 0)); // +x goes to -z, +z to +x
    go.transform().SetLocalScale({2, 2, 2});

    // The local box from (0, 0, 0) to (2, 1, 4) doubles to (4, 2, 8). The turn sends z 0..8 to x
    // 0..8 and x 0..4 to z -4..0, and the offset of 10 gives (10, 0, -4) to (18, 2, 0).
    const Bounds world = renderer.bounds();
    EXPECT_TRUE(NearEach(world.min(), {10, 0, -4}));
    EXPECT_TRUE(NearEach(world.max(), {18, 2, 0}));
    // Visible is the render stage's verdict: a camera in front of the prop sees it.
    EXPECT_FALSE(renderer.isVisible());
    // Centred on the box in x and y and 16 units in front of its near side, facing +z without any
    // rotation.
    GameObject::Create("Eye").AddComponent<Camera>().transform().SetPosition({14, 1, -20});
    Frames(1);
    EXPECT_TRUE(renderer.isVisible());
    // Disabling hides the renderer at once, without another frame.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.isVisible());
}

TEST_F(RendererTest, MeshKeepsTextureChannelsWithTheirDimension)
{
    Mesh mesh;
    mesh.SetUVs(1, std::vector<Vector3>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_EQ(mesh.GetUVDimension(1), 3);
    EXPECT_EQ(mesh.GetUVs3(1)[2], Vector3(0, 0, 1));
    // uv2 is channel 1 read as two components, so (0, 1, 0) comes back as (0, 1).
    EXPECT_EQ(mesh.uv2()[1], Vector2(0, 1));
    EXPECT_TRUE(mesh.uv().empty());

    // Channel 8 is out of range, so the call stores nothing.
    mesh.SetUVs(8, std::vector<Vector2>{{1, 1}});
    EXPECT_TRUE(mesh.GetUVs(8).empty());
    mesh.Clear();
    EXPECT_EQ(mesh.GetUVDimension(1), 0);
}

TEST_F(RendererTest, SubmeshesSplitTheIndexBufferAndMaterialSlotsDrawThem)
{
    auto mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    ASSERT_EQ(mesh->subMeshCount(), 1);
    const std::vector<int> all = mesh->triangles();
    // The box has 36 indices: the first 30 make 10 triangles and the last 6 make 2.
    const std::vector<int> outside(all.begin(), all.begin() + 30);
    const std::vector<int> inside(all.begin() + 30, all.end());

    mesh->SetSubMeshCount(2);
    // Range 0 still holds all 36 indices here, so range 1 starts at 36 until the next call
    // shortens range 0 to 30.
    mesh->SetTriangles(inside, 1);
    mesh->SetTriangles(outside, 0); // shrinks range 0: range 1 moves down with its indices
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 30);
    EXPECT_EQ(mesh->GetSubMesh(1).indexStart, 30);
    EXPECT_EQ(mesh->GetTriangles(1), inside);
    EXPECT_EQ(mesh->triangles(), all);
    EXPECT_EQ(mesh->triangleCount(), 12);

    // Four indices hold one whole triangle, so the last is dropped and range 1 now starts at 3
    // with its contents unchanged.
    mesh->SetTriangles({0, 1, 2, 3}, 0); // cut to whole triangles
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh->GetSubMesh(1).indexStart, 3);
    EXPECT_EQ(mesh->GetTriangles(1), inside);
    EXPECT_TRUE(mesh->GetTriangles(2).empty());

    auto& go = GameObject::Create("Chunk");
    go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto& renderer = go.AddComponent<MeshRenderer>();
    auto outer = std::make_shared<Material>("Lit");
    auto inner = std::make_shared<Material>("Lit");
    auto outline = std::make_shared<Material>("Outline");
    struct Case
    {
        // One entry for each material slot of the renderer. Null leaves a slot empty.
        std::vector<std::shared_ptr<Material>> slots;
        // The expected submesh and material pairs, in drawing order. Slots beyond the last submesh
        // draw that submesh again.
        std::vector<std::pair<int, std::shared_ptr<Material>>> draws;
    };
    const Case cases[] = {
        {{outer, inner}, {{0, outer}, {1, inner}}},
        {{outer}, {{0, outer}}}, // submesh 1 has no material
        {{outer, inner, outline}, {{0, outer}, {1, inner}, {1, outline}}}, // an extra pass
        {{nullptr, inner}, {{1, inner}}},
    };
    for (const Case& c : cases)
    {
        renderer.SetSharedMaterials(c.slots);
        const std::vector<SubMeshDraw> draws = renderer.SubMeshDraws();
        // Must stop the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(draws.size(), c.draws.size());
        for (std::size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].subMesh, c.draws[i].first);
            EXPECT_EQ(draws[i].material, c.draws[i].second);
        }
    }

    // Lowering the count discards the indices of the removed range, leaving only the single
    // triangle of range 0.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));
    mesh->SetTriangles(all);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 36);
    // Without submeshes nothing is drawn, even though the renderer still has a material. Clear
    // then brings the count back to 1, not 0.
    mesh->SetSubMeshCount(0);
    EXPECT_TRUE(renderer.SubMeshDraws().empty());
    mesh->Clear();
    EXPECT_EQ(mesh->subMeshCount(), 1);
}

}
}
