/*
 * Lets small scenes run for a number of fixed steps and checks where colliders come to rest, which
 * body they belong to, what world bounds they report and how bounciness is mixed. A test builds
 * its objects, advances time with Step where the result needs it, then reads back transforms or
 * collider state. The ground's top is at height 0, so a resting height is the distance from an
 * object's origin down to the lowest point of its shape. Where one test drops several objects in
 * the same world, they stand 50 units apart along x so that they cannot touch.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

using CollidersTest = PhysicsTestContext;

}

TEST_F(CollidersTest, EachShapeComesToRestAtItsHeight)
{
    struct Case
    {
        const char* name;
        std::function<void(GameObject&)> build;
        float restY; // of the object's origin, ground top at 0
    };
    const Case cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>(); }, 0.5f},
        {"box with centre",
         [](GameObject& go) {
             // The centre moves the unit box up by 1, so its underside is 0.5 above the origin and
             // the origin comes to rest below the ground's top, at -0.5.
             go.AddComponent<BoxCollider>().SetCenter({0.0f, 1.0f, 0.0f});
         },
         -0.5f},
        {"scaled box",
         [](GameObject& go) {
             // The scale stretches the unit box to a height of 3, and half of that is the resting
             // height of 1.5.
             go.transform().SetLocalScale({1.0f, 3.0f, 1.0f});
             go.AddComponent<BoxCollider>();
         },
         1.5f},
        {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>().SetRadius(0.25f); }, 0.25f},
        {"sphere, scaled by its largest axis",
         [](GameObject& go) {
             // A sphere cannot be stretched, so one factor has to be picked: the largest, 2, turns
             // the radius of 0.5 into 1. Using the y factor instead would give 0.25.
             go.transform().SetLocalScale({1.0f, 0.5f, 2.0f});
             go.AddComponent<SphereCollider>();
         },
         1.0f},
        {"upright capsule", [](GameObject& go) { go.AddComponent<CapsuleCollider>(); }, 1.0f},
        {"lying capsule",
         [](GameObject& go) {
             auto& capsule = go.AddComponent<CapsuleCollider>();
             // Lying along z, the capsule touches the ground with its side, so only the radius of
             // 0.3 counts and not its length.
             capsule.SetDirection(2);
             capsule.SetRadius(0.3f);
         },
         0.3f},
        {"convex mesh",
         [](GameObject& go) {
             auto& mesh = go.AddComponent<MeshCollider>();
             mesh.SetConvex(true);
             // The box mesh is 0.4 high, which puts its origin 0.2 above the ground.
             mesh.SetSharedMesh(std::make_shared<Mesh>(Mesh::Box({1.0f, 0.4f, 1.0f})));
         },
         0.2f},
    };
    // Side by side, one ground each, all falling at once.
    std::vector<GameObject*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const float x = 50.0f * static_cast<float>(i);
        Ground(x);
        GameObject& go = GameObject::Create(cases[i].name);
        go.transform().SetPosition({x, 3.0f, 0.0f});
        cases[i].build(go);
        // Frozen rotation keeps a shape from tipping over, which would change the height of its
        // origin. The collider is already on the object when the body is added.
        go.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
        bodies.push_back(&go);
    }
    // At 0.02 s a step this is 3 s. The longest drop, 3.5 m for the box with the raised centre,
    // takes about 0.85 s, and the rest is time to settle.
    Step(150);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].restY, 0.03f) << cases[i].name;
}

TEST_F(CollidersTest, ConcaveMeshIsAStaticSurface)
{
    GameObject& ground = GameObject::Create("Ground");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
    // The two triangles share the diagonal from vertex 0 to vertex 2, and both are wound so that
    // the cross product of their edges points up.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    ground.AddComponent<MeshCollider>().SetSharedMesh(mesh);
    EXPECT_EQ(ground.GetComponent<MeshCollider>()->sharedMesh()->triangleCount(), 2);

    GameObject& go = GameObject::Create("Ball");
    // The diagonal runs along x = z, so at x 2 and z 1 the ball lands inside one triangle and not
    // on the shared edge.
    go.transform().SetPosition({2.0f, 2.0f, 1.0f});
    go.AddComponent<SphereCollider>();
    go.AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(go.transform().position().y, 0.5f, 0.03f);
}

TEST_F(CollidersTest, CollidersBelongToTheNearestBody)
{
    GameObject& root = GameObject::Create("Root");
    auto& rootBox = root.AddComponent<BoxCollider>();
    GameObject& child = GameObject::Create("Child", &root.transform());
    auto& childSphere = child.AddComponent<SphereCollider>();
    GameObject& loose = GameObject::Create("Loose");
    auto& looseBox = loose.AddComponent<BoxCollider>();

    // Colliders woken before their body are taken over when it arrives.
    Rigidbody& body = root.AddComponent<Rigidbody>();
    // No step is needed here: adding the body claims its own collider and that of the child, which
    // has no nearer body.
    EXPECT_EQ(rootBox.attachedRigidbody(), &body);
    EXPECT_EQ(childSphere.attachedRigidbody(), &body);
    EXPECT_EQ(looseBox.attachedRigidbody(), nullptr);

    // The child's new body is nearer to the sphere than the root's, so it takes the sphere over at
    // once.
    Rigidbody& childBody = child.AddComponent<Rigidbody>();
    EXPECT_EQ(childSphere.attachedRigidbody(), &childBody);

    // Re-parenting is picked up at the next step.
    loose.transform().SetParent(&root.transform());
    Step(1);
    EXPECT_EQ(looseBox.attachedRigidbody(), &body);

    // Without a body a collider is static again.
    Object::Destroy(&body);
    // Only the destroyed body's colliders lose their owner. The sphere belongs to the child's body
    // and keeps it.
    Step(1);
    EXPECT_EQ(rootBox.attachedRigidbody(), nullptr);
    EXPECT_EQ(childSphere.attachedRigidbody(), &childBody);
}

TEST_F(CollidersTest, BoundsAreWorldBoxesWithScaleAndRotation)
{
    GameObject& go = GameObject::Create("Box");
    go.transform().SetPosition({1.0f, 2.0f, 3.0f});
    go.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    go.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize({1.0f, 2.0f, 3.0f});
    box.SetCenter({0.0f, 0.0f, 1.0f});
    // Local x (2 wide after scale) runs along world z, local z along world x.
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 3.0f, 1e-3f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-3f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-3f);

    // A disabled collider reports bounds without any size, even though its size setting is
    // untouched.
    box.SetEnabled(false);
    EXPECT_EQ(box.bounds().size(), Vector3::zero);
}

TEST_F(CollidersTest, BouncinessCombines)
{
    struct Case
    {
        PhysicMaterialCombine combine;
        float minHeight;
        float maxHeight;
    };
    // Ground bounciness 0 (Average); ball bounciness 1 with the given mode. Dropped from 2 m;
    // the rebound height is about e² · 2 m.
    const Case cases[] = {
        {PhysicMaterialCombine::Maximum, 1.6f, 2.2f},
        {PhysicMaterialCombine::Average, 0.3f, 0.7f},
        {PhysicMaterialCombine::Multiply, -1.0f, 0.05f},
        {PhysicMaterialCombine::Minimum, -1.0f, 0.05f},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.combine));
        x += 50.0f;
        Ground(x);
        GameObject& go = GameObject::Create("Ball");
        go.transform().SetPosition({x, 2.5f, 0.0f});
        auto& sphere = go.AddComponent<SphereCollider>();
        PhysicMaterial bouncy;
        bouncy.bounciness = 1.0f;
        bouncy.bounceCombine = c.combine;
        sphere.SetSharedMaterial(bouncy);
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.SetAngularDrag(0.0f);
        // Heights count only after the ball has been seen moving up, otherwise the drop height
        // itself would be the peak. A ball that never rebounds keeps the peak of -10 and so passes
        // the upper limit of 0.05.
        bool bounced = false;
        float peak = -10.0f;
        for (int i = 0; i < 150; ++i)
        {
            Step(1);
            if (body.velocity().y > 0.5f)
                bounced = true;
            if (bounced)
                peak = std::max(peak, go.transform().position().y - 0.5f);
        }
        if (c.maxHeight < 0.1f)
            EXPECT_LT(peak, c.maxHeight);
        else
            EXPECT_TRUE(peak >= c.minHeight && peak <= c.maxHeight) << peak;
    }
}

TEST_F(CollidersTest, ScaleChangesRebuildTheShape)
{
    Ground();
    GameObject& go = GameObject::Create("Box");
    go.transform().SetPosition({0.0f, 0.5f, 0.0f});
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The box first rests at 0.5 with its old shape. Doubling its height then needs a new half
    // height of 1, so a shape that was not rebuilt would leave it at 0.5.
    Step(20);
    go.transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    Step(100);
    EXPECT_NEAR(go.transform().position().y, 1.0f, 0.03f);
}

}
