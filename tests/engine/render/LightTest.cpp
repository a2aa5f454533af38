/*
 * Checks that the render system lists the enabled lights in the order in which they were last
 * enabled. The lights join and leave the list through their own state, and the test never adds one
 * by hand.
 */
#include "engine/render/Light.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

using LightTest = EngineTest;

TEST_F(LightTest, EnabledLightsAreListedInEnableOrderUntilDisabledOrDestroyed)
{
    Light& sun = GameObject::Create("Sun").AddComponent<Light>();
    Light& lamp = GameObject::Create("Lamp").AddComponent<Light>();
    EXPECT_EQ(RenderSystem::lights(), (std::vector<Light*>{&sun, &lamp}));

    sun.SetEnabled(false);
    EXPECT_EQ(RenderSystem::lights(), (std::vector<Light*>{&lamp}));
    sun.SetEnabled(true);
    EXPECT_EQ(RenderSystem::lights(), (std::vector<Light*>{&lamp, &sun})) << "re-enabled goes last";

    // Deactivating the object is enough to take its light out, without touching the light itself.
    lamp.gameObject().SetActive(false);
    EXPECT_EQ(RenderSystem::lights(), (std::vector<Light*>{&sun}));

    Object::Destroy(&sun.gameObject());
    // The list is read once a frame has carried out the destruction.
    Frames(1);
    EXPECT_TRUE(RenderSystem::lights().empty()) << "a destroyed light leaves with its OnDisable";
}

}
}
