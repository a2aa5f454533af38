#pragma once

// Header only: the physics test programs link engine_physics already, and test_support stays
// free of it, so programs without physics do not link Bullet.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

/// What PhysicsTestContext::Box makes besides the body's settings.
struct BoxOptions
{
    Vector3 size = Vector3::one;
    int layer = 0;
    const char* name = "Box";
};

/// Base fixture for physics tests: an EngineTest with a small world to build on and fixed
/// steps to run it. One fixed step per frame, so a step count is a frame count.
class PhysicsTestContext : public EngineTest
{
protected:
    static constexpr float kStep = 0.02f;

    /// A static 20 x 1 x 20 slab whose top face is at y = 0, centred on x.
    BoxCollider& Ground(float x = 0.0f, int layer = 0)
    {
        GameObject& go = GameObject::Create("Ground");
        go.SetLayer(layer);
        go.transform().SetPosition({x, -0.5f, 0.0f});
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetSize({20.0f, 1.0f, 20.0f});
        return box;
    }

    /// A box with a body at `position`; layer and size are set before the collider enters the world.
    Rigidbody& Box(const Vector3& position, const RigidbodySettings& settings = {},
                   const BoxOptions& options = {})
    {
        GameObject& go = GameObject::Create(options.name);
        go.SetLayer(options.layer);
        go.transform().SetPosition(position);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        if (options.size != Vector3::one)
            box.SetSize(options.size);
        return go.AddComponent<Rigidbody>(settings);
    }

    /// Runs `count` fixed steps.
    void Step(int count = 1) { Frames(count, kStep); }
    /// Runs the fixed steps that make up `seconds` of game time (rounded to whole steps).
    void Simulate(float seconds) { Step(static_cast<int>(std::lround(seconds / kStep))); }

    /// A clean world, for the next row of a table of cases.
    void Restart()
    {
        TearDown();
        SetUp();
    }
};

}
