/*
 * Checks components that change active objects, a material or coin flags when an experiment cell
 * in the database reads exactly 1. A table case starts with Fresh, adds a database with one row
 * and calls MakeReady before or after its components are created. The polishing and coin effect
 * switchers act on waking if the database is initialised, otherwise on its signal in the frame
 * that MakeReady runs. CoinsValueManager reads its cell when queried, and NonFrogSwitcher swaps
 * the material in its first frame, so those tests also check the state just before that moment.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/experiments/CoinsValueManager.h"
#include "foundation/experiments/NewCoinEffect_B.h"
#include "foundation/experiments/NonFrogSwitcher.h"
#include "foundation/experiments/UIPolishingSwitcher.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;

class ExperimentSwitchersTest : public GameTest
{
protected:
    /// A clean process for the next case of a table.
    void Fresh()
    {
        // gtest has already run SetUp for the test, so the first call tears that down, and gtest's
        // own TearDown matches the last SetUp made here. Objects and components from an earlier
        // case must not be used afterwards.
        GameTest::TearDown();
        GameTest::SetUp();
    }

    /// A database whose "Settings" data set holds `rows` ("item,value" lines) under the header
    /// "id,value"; not yet told that remote configuration is ready.
    static void AddDatabase(const std::string& rows)
    {
        tests::AddTestDatabase("Settings", "id,value\n" + rows, {"value"});
    }

    /// Remote configuration is ready; the database initialises (and raises OnInitialized) in
    /// the next frame.
    void MakeReady()
    {
        DatabaseController::OnRemoteConfigReady("");
        Frames(1);
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }

    static GameObject& MakeObject(const std::string& name, bool active)
    {
        GameObject& object = GameObject::Create(name);
        object.SetActive(active);
        return object;
    }

    /// Builds the component on an inactive object and wakes it by activating the object, so
    /// its fields are set as a built scene sets them.
    template <typename T, typename Setup>
    static T& Wake(const std::string& name, Setup setup)
    {
        GameObject& object = MakeObject(name, false);
        T& component = object.AddComponent<T>();
        setup(component);
        object.SetActive(true);
        return component;
    }

    /// The normal (active) and polished (inactive) interface objects with their switcher.
    struct PolishingScene
    {
        // Plain pointers that do not keep the objects alive: once the switcher's object is
        // destroyed and a frame has run, switcher dangles while normal and polished stay usable.
        GameObject* normal = nullptr;
        GameObject* polished = nullptr;
        UIPolishingSwitcher* switcher = nullptr;
    };

    static PolishingScene MakePolishing(bool editorValue)
    {
        PolishingScene scene;
        scene.normal = &MakeObject("NormalUI", true);
        scene.polished = &MakeObject("PolishedUI", false);
        // The lambda reads scene by reference and runs inside Wake, so normal and polished must be
        // filled in first.
        scene.switcher = &Wake<UIPolishingSwitcher>("Switcher", [&](UIPolishingSwitcher& switcher) {
            switcher.SetNormalUI(scene.normal);
            switcher.SetPolishedUI(scene.polished);
            switcher.SetIsPolishedActive(editorValue);
        });
        return scene;
    }

    struct CoinScene
    {
        GameObject* coin = nullptr;
        GameObject* rotating = nullptr;
        GameObject* effect = nullptr;
        NewCoinEffect_B* component = nullptr;
    };

    static CoinScene MakeCoin()
    {
        CoinScene scene;
        scene.coin = &MakeObject("Coin", true);
        scene.rotating = &MakeObject("Rotating", true);
        scene.effect = &MakeObject("NewCoinEffect", false);
        scene.component = &Wake<NewCoinEffect_B>("CoinEffect", [&](NewCoinEffect_B& effect) {
            effect.SetCoin(scene.coin);
            effect.SetRotating(scene.rotating);
            effect.SetNewCoinEffect(scene.effect);
        });
        return scene;
    }

    static void ExpectPolished(const PolishingScene& scene, bool polished)
    {
        EXPECT_EQ(!polished, scene.normal->activeSelf());
        EXPECT_EQ(polished, scene.polished->activeSelf());
    }

    static void ExpectNewEffect(const CoinScene& scene, bool applied)
    {
        EXPECT_EQ(!applied, scene.coin->activeSelf());
        EXPECT_EQ(!applied, scene.rotating->activeSelf());
        EXPECT_EQ(applied, scene.effect->activeSelf());
    }
};

TEST_F(ExperimentSwitchersTest, UIPolishingSwitcherShowsThePolishedInterfaceOnlyForOne)
{
    struct Case
    {
        const char* rows;
        bool readyBeforeWake;
        bool editorValue;
        bool polished;
    };
    const Case cases[] = {
        {"newPolishing,1\n", true, false, true},  {"newPolishing,1\n", false, false, true},
        {"newPolishing,0\n", true, true, false},  {"newPolishing,0\n", false, false, false},
        {"newPolishing,2\n", false, true, false}, {"other,1\n", true, false, false}, // a missing cell reads 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.rows) + (c.readyBeforeWake ? " ready before wake" : " ready after wake"));
        Fresh();
        AddDatabase(c.rows);
        if (c.readyBeforeWake)
            MakeReady();

        const PolishingScene scene = MakePolishing(c.editorValue);
        // Until the signal comes, the scene keeps its starting look and the flag holds the editor
        // value.
        if (!c.readyBeforeWake)
        {
            ExpectPolished(scene, false);
            EXPECT_EQ(c.editorValue, UIPolishingSwitcher::IsPolishedActive());
            MakeReady();
        }
        ExpectPolished(scene, c.polished);
        // The switch can raise the flag, but a 0 or 2 does not clear it: for newPolishing,0 with
        // editorValue true the normal interface stays while IsPolishedActive() remains true.
        EXPECT_EQ(c.polished || c.editorValue, UIPolishingSwitcher::IsPolishedActive());
    }
}

// Uses the same newPolishing row as the polishing switcher. A 2 counts as off, so a test for
// non-zero in place of a comparison with 1 would fail here.
TEST_F(ExperimentSwitchersTest, NewCoinEffectShowsTheEffectOnlyForOne)
{
    struct Case
    {
        const char* rows;
        bool readyBeforeWake;
        bool applied;
    };
    const Case cases[] = {
        {"newPolishing,1\n", true, true},
        {"newPolishing,1\n", false, true},
        {"newPolishing,0\n", false, false},
        {"newPolishing,2\n", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.rows) + (c.readyBeforeWake ? " ready before wake" : " ready after wake"));
        Fresh();
        AddDatabase(c.rows);
        if (c.readyBeforeWake)
            MakeReady();

        const CoinScene scene = MakeCoin();
        if (!c.readyBeforeWake)
        {
            ExpectNewEffect(scene, false);
            MakeReady();
        }
        ExpectNewEffect(scene, c.applied);
    }
}

// The cell is 1, so a switcher that still answered the signal would flip its scene. One pair is
// already freed when the signal comes; the other is destroyed but still in memory, so being alive
// in memory must not be enough to react.
TEST_F(ExperimentSwitchersTest, SwitchersDestroyedBeforeTheDatabaseIsReadyAreNotCalled)
{
    AddDatabase("newPolishing,1\n");
    const PolishingScene freedPolishing = MakePolishing(false);
    const CoinScene freedCoin = MakeCoin();
    GameObject::Destroy(freedPolishing.switcher->gameObject());
    GameObject::Destroy(freedCoin.component->gameObject());
    Frames(1); // their memory goes at the end of this frame

    // Marked now, freed only at the end of the frame in which the database raises its signal.
    const PolishingScene markedPolishing = MakePolishing(false);
    const CoinScene markedCoin = MakeCoin();
    GameObject::Destroy(markedPolishing.switcher->gameObject());
    GameObject::Destroy(markedCoin.component->gameObject());
    // This one frame both raises the signal and, at its end, frees the marked pair.
    MakeReady();

    ExpectPolished(freedPolishing, false);
    ExpectPolished(markedPolishing, false);
    ExpectNewEffect(freedCoin, false);
    ExpectNewEffect(markedCoin, false);
    // The flag is static and the switchers here preset it to false, so a true could only come from
    // an answered signal.
    EXPECT_FALSE(UIPolishingSwitcher::IsPolishedActive());
}

TEST_F(ExperimentSwitchersTest, MissingObjectsAreSkipped)
{
    AddDatabase("newPolishing,1\n");
    GameObject& goneObject = MakeObject("Gone", true);
    // Taken while the object is alive, so it covers a Ref whose target was destroyed; the fields
    // left alone below cover one that was never set. After the frame, goneObject itself must not
    // be used.
    const engine::Ref<GameObject> gone = &goneObject;
    GameObject::Destroy(goneObject);
    Frames(1);
    GameObject& polished = MakeObject("PolishedUI", false);
    Wake<UIPolishingSwitcher>("Switcher", [&](UIPolishingSwitcher& switcher) {
        switcher.SetNormalUI(gone);
        switcher.SetPolishedUI(&polished);
    });
    Wake<UIPolishingSwitcher>("EmptySwitcher", [](UIPolishingSwitcher&) {});
    GameObject& effect = MakeObject("NewCoinEffect", false);
    // The coin is never set and rotating is gone, yet the effect must still be shown, so one
    // missing object must not stop the rest.
    Wake<NewCoinEffect_B>("CoinEffect", [&](NewCoinEffect_B& coin) {
        coin.SetRotating(gone);
        coin.SetNewCoinEffect(&effect);
    });

    MakeReady();

    EXPECT_TRUE(polished.activeSelf());
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_TRUE(UIPolishingSwitcher::IsPolishedActive());
}

TEST_F(ExperimentSwitchersTest, CoinsValueManagerReadsTheSwitchAtTheFirstQueryOnceReady)
{
    struct Case
    {
        const char* rows;
        bool increased;
    };
    const Case cases[] = {
        {"polishing190,1\n", true},
        {"polishing190,2\n", false},
        {"polishing190,0\n", false},
        {"other,1\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows);
        Fresh();
        AddDatabase(c.rows);
        CoinsValueManager& manager = GameObject::Create("Coins").AddComponent<CoinsValueManager>();
        // These early queries answer false without settling the result. Had they stored it, the
        // first case could not turn true after MakeReady.
        EXPECT_FALSE(manager.IsCoinsValueIncreased());
        EXPECT_FALSE(manager.IsCoinsCountIncreased());
        EXPECT_FALSE(manager.IsBothCoinsValueAndCountIncreased());
        EXPECT_FALSE(manager.inited());

        MakeReady();
        EXPECT_FALSE(manager.inited()); // read by a query, not by the database's signal
        // The first query after readiness reads the cell, and the two below give the same answer,
        // so one polishing190 switch drives both value and count.
        EXPECT_EQ(c.increased, manager.IsBothCoinsValueAndCountIncreased());
        EXPECT_TRUE(manager.inited());
        EXPECT_EQ(c.increased, manager.IsCoinsValueIncreased());
        EXPECT_EQ(c.increased, manager.IsCoinsCountIncreased());
    }
}

TEST_F(ExperimentSwitchersTest, NonFrogSwitcherSwapsTheMaterialInTheFirstFrame)
{
    struct Case
    {
        const char* rows;
        bool withRenderer;
        bool withMaterial;
        bool swapped;
    };
    // A swap needs the cell to be 1, a renderer and a material at once. A missing material costs
    // one warning, a missing renderer none.
    const Case cases[] = {
        {"polishing190,1\n", true, true, true},   {"polishing190,2\n", true, true, false},
        {"other,1\n", true, true, false},         {"polishing190,1\n", false, true, false},
        {"polishing190,1\n", true, false, false}, // keeps its look, with a warning
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.rows) + (c.withRenderer ? " with renderer" : " without renderer") +
                     (c.withMaterial ? "" : ", no material"));
        Fresh();
        // Made after Fresh and within the case, so the warning count below starts at zero.
        engine::LogRecorder log;
        AddDatabase(c.rows);
        MakeReady();

        // Both materials are made from the same name, so the checks tell them apart by pointer,
        // not by content.
        auto frog = std::make_shared<engine::Material>("Standard");
        auto nonPenguin = std::make_shared<engine::Material>("Standard");
        GameObject& object = MakeObject("Sled", false);
        engine::MeshRenderer* renderer = nullptr;
        if (c.withRenderer)
        {
            renderer = &object.AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(frog);
        }
        // Added while the object is inactive, so that nonPenguin is set before the switcher wakes.
        NonFrogSwitcher& switcher = object.AddComponent<NonFrogSwitcher>();
        if (c.withMaterial)
            switcher.nonPenguin = nonPenguin;
        object.SetActive(true);

        // Set from the cell as the object wakes, whether or not there is a renderer or material.
        // The std::string makes == compare text, not the addresses of two literals.
        EXPECT_EQ(c.rows == std::string("polishing190,1\n"), switcher.isPolish190);
        if (renderer != nullptr)
        {
            EXPECT_EQ(frog, renderer->sharedMaterial()); // not before the first frame
        }

        Frames(1);
        EXPECT_EQ(renderer, switcher.meshRenderer.TryGet());
        if (renderer != nullptr)
        {
            EXPECT_EQ(c.swapped ? nonPenguin : frog, renderer->sharedMaterial());
            if (c.swapped)
            {
                EXPECT_EQ(nonPenguin, renderer->material()); // the renderer's own, not a copy
            }
        }
        EXPECT_EQ(c.withMaterial ? 0u : 1u, log.Count(engine::LogType::Warning));
    }
}

}
}
