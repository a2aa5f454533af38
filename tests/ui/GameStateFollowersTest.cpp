/*
 * Tests components that react when the game state changes or a view is enabled. The visibility
 * tests set the state on the component directly, the enabler tests go through a GameManager that
 * the fixture creates first, and the view test collects the names of refreshed nodes in a list.
 * Objects that need settings are built inside a CreationBatch, so they wake with those settings in
 * place.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/flow/GameManager.h"
#include "tests/support/game/GameTest.h"
#include "ui/root/GameModeObjectEnabler.h"
#include "ui/root/GameStateVisibility.h"
#include "ui/root/IVisibilityNode.h"
#include "ui/root/ViewUI.h"

namespace snowsling
{
namespace
{

using GameStateVisibilityTest = tests::GameTest;

TEST_F(GameStateVisibilityTest, WithTheDefaultsOnlyPlayHidesTheGroup)
{
    GameStateVisibility& visibility = engine::GameObject::Create("Hud").AddComponent<GameStateVisibility>();
    // Play comes up twice, after Menu and after Shop, and a visible state follows each time, so
    // the group must come back as well as hide.
    for (GameState state : {GameState::Menu, GameState::Play, GameState::GameOver, GameState::Slingshot,
                            GameState::Shop, GameState::Play, GameState::LevelUp})
    {
        visibility.SetState(state);
        const engine::CanvasGroup& group = *visibility.gameObject().GetComponent<engine::CanvasGroup>();
        const bool visible = state != GameState::Play;
        EXPECT_EQ(group.alpha(), visible ? 1.0f : 0.0f) << ToString(state);
        EXPECT_EQ(group.interactable(), visible) << ToString(state);
        EXPECT_EQ(group.blocksRaycasts(), visible) << ToString(state);
    }
}

class GameModeObjectEnablerTest : public tests::GameTest
{
protected:
    // The batch ends when the function returns, so the component wakes with its states and flag
    // set, and the caller gets an object that is already awake.
    GameModeObjectEnabler& Enabler(std::vector<GameState> states, bool activeOnStates)
    {
        engine::CreationBatch batch;
        GameModeObjectEnabler& enabler =
            engine::GameObject::Create("Switched").AddComponent<GameModeObjectEnabler>();
        enabler.SetStates(std::move(states));
        enabler.SetActiveOnStates(activeOnStates);
        return enabler;
    }

    // The manager is created here, ahead of the enablers that the test body makes.
    void SetUp() override
    {
        GameTest::SetUp();
        gameManager = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    }

    GameManager* gameManager = nullptr;
};

TEST_F(GameModeObjectEnablerTest, FollowsTheStateFromCreationEvenWhileOff)
{
    const struct
    {
        std::vector<GameState> states;
        bool activeOnStates;
        bool inMenu;
        bool inPlay;
    } cases[] = {
        {{GameState::Play}, true, false, true},
        {{GameState::Play}, false, true, false},
        {{}, false, true, true}, // no states: always on, whatever activeOnStates says
        {{}, true, true, true},
    };
    for (const auto& c : cases)
    {
        engine::GameObject& object = Enabler(c.states, c.activeOnStates).gameObject();
        // Each row goes Menu, Play, Menu. In the first row the object is off in Menu and must
        // still switch on for Play, so the enabler has to keep listening while its own object is
        // inactive.
        gameManager->SetState(GameState::Menu);
        EXPECT_EQ(object.activeSelf(), c.inMenu);
        gameManager->SetState(GameState::Play);
        EXPECT_EQ(object.activeSelf(), c.inPlay);
        gameManager->SetState(GameState::Menu);
        EXPECT_EQ(object.activeSelf(), c.inMenu);
        engine::Object::Destroy(object);
    }
    // Destroy takes effect at the end of the frame, so one frame must pass before the state change
    // can show that no destroyed enabler is still called.
    Frames(1);
    gameManager->SetState(GameState::Play); // the destroyed ones let go
}

// Writes its object's name to a list owned by the test. The pointer is used unchecked, so it must
// be set before the first Refresh; the batch in the test sees to that.
class Node : public engine::Behaviour, public IVisibilityNode
{
public:
    void Refresh() override { refreshed->push_back(gameObject().name()); }
    std::vector<std::string>* refreshed = nullptr;
};

using ViewUITest = tests::GameTest;

TEST_F(ViewUITest, RefreshesTheNodesWithinItsDepthOnEveryEnable)
{
    std::vector<std::string> refreshed;
    ViewUI* view = nullptr;
    {
        engine::CreationBatch batch;
        engine::GameObject& root = engine::GameObject::Create("Screen");
        auto add = [&refreshed](engine::GameObject& parent, const char* name,
                                bool node) -> engine::GameObject& {
            engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
            if (node)
                object.AddComponent<Node>().refreshed = &refreshed;
            return object;
        };
        // Below Screen, A is at depth 1, B at 2, C at 3 and TooDeep at 4. B carries no node but
        // still uses up a level, so C is the deepest one refreshed.
        engine::GameObject& a = add(root, "A", true);
        engine::GameObject& b = add(a, "B", false);
        engine::GameObject& c = add(b, "C", true);
        add(c, "TooDeep", true);
        engine::GameObject& inner = add(root, "Inner", false);
        inner.AddComponent<ViewUI>();
        add(inner, "Theirs", true);
        add(root, "D", true);
        view = &root.AddComponent<ViewUI>();
    }
    // The inner view can add its own node to the same list, so that name is removed before
    // comparing. The count of 3 at the end shows that the outer view does not hold it.
    refreshed.erase(std::remove(refreshed.begin(), refreshed.end(), "Theirs"), refreshed.end());
    EXPECT_EQ(refreshed, (std::vector<std::string>{"A", "C", "D"}));
    refreshed.clear();
    view->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    refreshed.erase(std::remove(refreshed.begin(), refreshed.end(), "Theirs"), refreshed.end());
    EXPECT_EQ(refreshed, (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(view->NodeCount(), 3u);
}

}
}
