/*
 * Checks that a clip turned into an animator state keeps its name, length and loop flag, and that
 * the clip itself can then be passed to HasState, CrossFade and Play.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using AnimationClipTest = tests::EngineTest;

TEST_F(AnimationClipTest, AClipIsPlayedThroughTheStateMadeFromIt)
{
    const AnimationClip idle{"Idle", 2.0f, true};
    const AnimationClip wave{"Wave", 0.8f, false};
    AnimatorController controller;
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    layer.states = {idle.ToState(), wave.ToState()};
    controller.layers.push_back(layer);
    auto& animator = GameObject::Create("Rider").AddComponent<Animator>();
    animator.SetController(controller);
    ASSERT_TRUE(animator.HasState(0, wave));
    EXPECT_FALSE(animator.HasState(0, AnimationClip{"Missing"}));

    animator.CrossFade(wave, 0.25f);
    Frames(1);
    ASSERT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName(wave.name));
    // The fade lasts a quarter of Idle's 2 s, so 0.5 s or 30 frames of 1/60 s. With the frame
    // already run, 31 have passed and Wave is the current state.
    Frames(30);
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(wave.name));
    EXPECT_FLOAT_EQ(info.length, wave.length);
    EXPECT_FALSE(info.loop);

    animator.Play(idle);
    Frames(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(idle.name));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).loop);
}

}
}
