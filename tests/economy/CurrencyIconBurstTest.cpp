/*
 * Checks the burst of icons a currency emits from a UI rectangle: how many spawn per frame, where
 * they start and fly to, and how sounds, pooling and cancelling behave. The fixture registers an
 * icon template, builds a canvas with a panel and prepares the currency. Tests call EmitAsync,
 * step frames where the burst needs them and read its result, which holds one handle per requested
 * icon. The icons live under a holder that the currency creates in the canvas and keeps between
 * bursts, so a later burst can reuse them.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currencies/Currency.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/toolkit/ImagePoolable.h"
#include "services/AudioClipAsset.h"
#include "services/AudioManager.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using Icons = std::vector<engine::Ref<ImagePoolable>>;

/// A 160 x 80 panel inside a canvas that sits one level below the scene root ("Screen"), and a
/// currency whose icon template is a bare ImagePoolable and whose spawn sound lasts 10 s.
class CurrencyIconBurstTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        // The currency refers to its template by this name, so the string here and the one in
        // _iconTemplate have to match.
        engine::Templates::Register("Icons/TestCoin", [](engine::GameObject& root) {
            engine::RectTransform::Of(root);
            root.AddComponent<ImagePoolable>();
        });
        engine::GameObject& screen = engine::GameObject::Create("Screen");
        engine::GameObject& canvasObject = engine::GameObject::Create("Canvas", &screen.transform());
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        engine::GameObject& panelObject = engine::GameObject::Create("Panel", &canvasObject.transform());
        panel = &engine::RectTransform::Of(panelObject);
        panel->SetSizeDelta({160.0f, 80.0f});
        panel->SetAnchoredPosition({100.0f, 50.0f});

        AudioManager::Initialize();
        sound = std::make_shared<AudioClipAsset>();
        // Ten seconds outlast the 1.2 s of the longest test, so no source finishes early and the
        // number playing equals the number of sounds started.
        sound->_clips.push_back(engine::AudioClip::Create("spawn", 10.0f));
        sound->_applyTimeScale = false;

        currency = std::make_shared<Currency>();
        currency->SetID("_test_coins");
        currency->SetName("TestCoins");
        currency->_iconTemplate = "Icons/TestCoin";
        currency->SpawnSound = sound;
    }

    /// Spawn sounds playing or about to (each batch takes one pooled source).
    int SpawnSounds() const
    {
        // A source counts only while it is active and holds the spawn clip, which leaves out idle
        // pool entries and other sounds. Without a pool object the count stays 0.
        int playing = 0;
        if (const engine::GameObject* pool = engine::GameObject::Find("audio_source_pool"))
            for (const auto& child : pool->childObjects())
                if (const auto* source = child->GetComponent<engine::AudioSource>();
                    source != nullptr && child->activeSelf() && source->clip() == sound->_clips[0])
                    ++playing;
        return playing;
    }

    // Counts the filled handles; an empty one stands for an icon that was not spawned.
    static int Spawned(const Icons& icons)
    {
        int spawned = 0;
        for (const engine::Ref<ImagePoolable>& icon : icons)
            spawned += icon ? 1 : 0;
        return spawned;
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* panel = nullptr;
    std::shared_ptr<AudioClipAsset> sound;
    std::shared_ptr<Currency> currency;
};

TEST_F(CurrencyIconBurstTest, OneIconSpawnsAtOnceUnderAPoolHolderInTheCanvas)
{
    auto burst = currency->EmitAsync(*panel, 1, 0.05f, 0.3f);
    // A single icon needs no spreading, so the burst completes inside the call and its result can
    // be read without running a frame.
    ASSERT_TRUE(burst.IsCompleted());
    const Icons icons = burst.Result();
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_TRUE(icons[0]);
    EXPECT_EQ(SpawnSounds(), 1);

    engine::RectTransform* holder = currency->PoolHolderUI();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().name(), "TestCoins_pool2D");
    EXPECT_EQ(holder->transform().parent(), &canvas->transform()) << "the first canvas below the rect's root";
    EXPECT_EQ(holder->anchoredPosition(), engine::Vector2::zero);
    EXPECT_EQ(icons[0]->transform().parent(), &holder->transform());
    EXPECT_TRUE(icons[0]->gameObject().activeSelf());
    EXPECT_EQ(icons[0]->transform().localScale(), engine::Vector3::zero) << "grows from nothing";

    // Pool() gives it back; the next burst takes the same icon again.
    icons[0]->Pool();
    EXPECT_FALSE(icons[0]->gameObject().activeSelf());
    auto again = currency->EmitAsync(*panel, 1, 0.05f, 0.3f);
    // Giving an icon back deactivates it without destroying it, so the old handle still resolves.
    // The equal address and the single child show that nothing new was built.
    EXPECT_EQ(again.Result()[0].TryGet(), icons[0].TryGet());
    EXPECT_EQ(holder->transform().childCount(), 1);
}

TEST_F(CurrencyIconBurstTest, TenIconsAtFiftyMillisecondsSpreadOverTheThreeTenthsCap)
{
    // Ten icons at 0.05 s each would take 0.5 s, which the last argument caps at 0.3 s.
    auto burst = currency->EmitAsync(*panel, 10, 0.05f, 0.3f);
    EXPECT_EQ(SpawnSounds(), 0) << "nothing due at the start";
    struct Step
    {
        int frame;
        int spawned; // floor(elapsed / 0.3 s x 10); over 0.5 s frame 5 would hold only 5
    };
    // At 0.05 s per frame the unrounded counts are 1.67, 3.33, 6.67 and 8.33. Frame 3 is left out:
    // it lands on exactly 5, where float rounding could tip the floor either way.
    const Step steps[] = {{1, 1}, {2, 3}, {4, 6}, {5, 8}};
    int frame = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.frame);
        Frames(step.frame - frame, 0.05f);
        frame = step.frame;
        EXPECT_EQ(currency->PoolHolderUI()->transform().childCount(), step.spawned);
        EXPECT_EQ(SpawnSounds(), step.frame) << "one sound per frame that spawned";
    }
    // Seven frames make 0.35 s, clearly past the cap, so completion does not hang on the sum
    // reaching exactly 0.3.
    Frames(2, 0.05f);
    ASSERT_TRUE(burst.IsCompleted());
    EXPECT_EQ(Spawned(burst.Result()), 10);
}

TEST_F(CurrencyIconBurstTest, IconsFlyOnUnscaledTimeToWhereTheMoveTweenSends)
{
    // With the time scale at 0 scaled time stands still, so any movement below has to come from
    // unscaled time.
    engine::Time::SetTimeScale(0.0f);
    auto burst = currency->EmitAsync(*panel, 6, 0.0f, 0.3f); // no duration: one batch
    ASSERT_TRUE(burst.IsCompleted());
    const Icons icons = burst.Result();
    ASSERT_EQ(Spawned(icons), 6);
    const engine::Vector3 centre = panel->position();
    // The diagonal is about 178.9, so an icon travels between about 44.7 and 134.2.
    const float reach = std::sqrt(160.0f * 160.0f + 80.0f * 80.0f);
    std::vector<engine::Vector3> starts;
    for (const engine::Ref<ImagePoolable>& icon : icons)
    {
        const engine::Vector3 start = engine::RectTransform::Of(icon->gameObject()).position();
        EXPECT_LE(std::abs(start.x - centre.x), 10.0f) << "within a sixteenth of the width";
        EXPECT_LE(std::abs(start.y - centre.y), 5.0f) << "within a sixteenth of the height";
        const float tilt = icon->transform().localEulerAngles().z;
        // Angles read back as 0 to 360, so a tilt of -30 appears as 330 and the smaller of 330 and
        // 30 is taken. The extra 0.001 allows for float error.
        EXPECT_LE(std::min(tilt, 360.0f - tilt), 45.001f);
        starts.push_back(start);
    }

    Frames(12, 0.1f); // 1.2 s of real time while the game stands still
    for (std::size_t i = 0; i < icons.size(); ++i)
    {
        SCOPED_TRACE(i);
        const engine::Vector3 end = engine::RectTransform::Of(icons[i]->gameObject()).position();
        const engine::Vector3 moved = end - starts[i];
        // An icon starts at most about 11.2 from the centre but travels at least 44.7, so it
        // crosses the centre and ends on the far side.
        const engine::Vector3 towardsCentre = (centre - starts[i]).normalized();
        // start + (centre - start) normalised x r x diagonal, r in [0.25, 0.75].
        EXPECT_NEAR(engine::Vector3::Dot(moved.normalized(), towardsCentre), 1.0f, 1e-4f);
        EXPECT_GE(moved.magnitude(), 0.25f * reach - 1e-3f);
        EXPECT_LE(moved.magnitude(), 0.75f * reach + 1e-3f);
        EXPECT_EQ(icons[i]->transform().localScale(), engine::Vector3::one);
    }
}

TEST_F(CurrencyIconBurstTest, CancelledBurstReturnsEmptyHandlesForIconsNeverSpawned)
{
    engine::CancellationTokenSource cancel;
    auto burst = currency->EmitAsync(*panel, 10, 0.05f, 0.3f, cancel.Token());
    Frames(2, 0.05f); // 3 of 10 spawned
    cancel.Cancel();
    // Five icons would be due after this third frame, so finding only three shows that the
    // cancellation stops the burst before it spawns again.
    Frames(1, 0.05f);
    ASSERT_TRUE(burst.IsCompleted());
    const Icons icons = burst.Result();
    // The list keeps the requested length after a cancel and is filled from the front, so indices
    // 0 to 2 hold icons and 3 to 9 are empty.
    ASSERT_EQ(icons.size(), 10u);
    for (std::size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(static_cast<bool>(icons[i]), i < 3) << i;
}

TEST_F(CurrencyIconBurstTest, HolderGoneWithItsCanvasIsMadeAgainUnderTheNextCanvas)
{
    auto first = currency->EmitAsync(*panel, 1, 0.05f, 0.3f);
    ASSERT_TRUE(first.Result()[0]);
    // The panel, the holder and the icon all go with the canvas, so the next burst needs a new
    // rectangle, and the fixture's `canvas` and `panel` must not be used any more.
    engine::Object::Destroy(canvas->gameObject());
    Frames(1);

    engine::GameObject& other = engine::GameObject::Create("Other canvas");
    // Here the canvas sits on the root object itself, not one level below it as in the fixture,
    // and the search for a canvas has to find it there too.
    other.AddComponent<engine::Canvas>();
    engine::RectTransform& rect =
        engine::RectTransform::Of(engine::GameObject::Create("Rect", &other.transform()));
    auto next = currency->EmitAsync(rect, 1, 0.05f, 0.3f);
    ASSERT_TRUE(next.Result()[0]) << "a live icon, not the destroyed one from the pool";
    EXPECT_EQ(currency->PoolHolderUI()->transform().parent(), &other.transform());
}

}
}
