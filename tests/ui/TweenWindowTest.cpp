#include "ui/windows/TweenWindow.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/startup/ILoadingWindow.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using TweenWindowTest = snowsling::tests::GameTest;

TEST_F(TweenWindowTest, TheStartupPipelineShowsAndHidesItThroughTheLoadingWindowInterface)
{
    TweenWindow& window = engine::GameObject::Create("LoadingWindow").AddComponent<TweenWindow>();
    const engine::Ref<ILoadingWindow> loading(&window);
    ASSERT_EQ(loading.TryGet(), static_cast<ILoadingWindow*>(&window));

    loading->SetActive(false);
    EXPECT_FALSE(window.gameObject().activeSelf());
    EXPECT_FALSE(window.IsShown());

    loading->SetActive(true);
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_TRUE(window.IsShown());
}

TEST_F(TweenWindowTest, IsShownFollowsTheHierarchyNotOnlyItsOwnObject)
{
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    TweenWindow& window =
        engine::GameObject::Create("Window", &screen.transform()).AddComponent<TweenWindow>();

    screen.SetActive(false);
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_FALSE(window.IsShown());

    screen.SetActive(true);
    EXPECT_TRUE(window.IsShown());
}

}
}
