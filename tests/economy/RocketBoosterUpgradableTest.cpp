/*
 * Builds a small scene of vehicle, car tier and rocket booster and checks three things: what a
 * level rise announces, where the rockets sit, and how they fly off and return. The fixture
 * creates the vehicle and its two car markers first, because the booster is parented to the
 * vehicle and gets its track and car tier from it. A test then calls Build, sets a booster level
 * and moves the markers, changes the track or detaches the rockets. Levels index the list of tiers
 * directly, so level 2 is the third tier built.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/upgrades/ICarTierProvider.h"
#include "economy/upgrades/ISledTrackOwner.h"
#include "economy/upgrades/RocketBoosterUpgradable.h"
#include "economy/upgrades/RocketBoosterUpgradeInfo.h"
#include "economy/upgrades/UpgradeInfo.h"
#include "economy/upgrades/UpgradePrefsInt.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::tests::Near;

/// The vehicle: its car track and the car tier it shows, as gameplay's player and sled module give them.
class FakeVehicle final : public engine::Behaviour, public ISledTrackOwner, public ICarTierProvider
{
public:
    std::shared_ptr<UpgradePrefsInt> SledSO() const override { return track; }
    UpgradeInfo* CurrentUpgradeInfo() const override { return car.TryGet(); }

    // Both references that the booster holds lead to this one component, so a test steers it by
    // changing the track's value or the markers of the car.
    std::shared_ptr<UpgradePrefsInt> track;
    engine::Ref<UpgradeInfo> car;
};

class RocketBoosterUpgradableTest : public tests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        track = std::make_shared<UpgradePrefsInt>();
        track->SetID("test_sled_track");
        track->SetDefault(OverrideInfoInt(false, 1, {}));

        engine::GameObject& vehicleObject = engine::GameObject::Create("vehicle");
        vehicle = &vehicleObject.AddComponent<FakeVehicle>();
        vehicle->track = track;
        engine::GameObject& carObject = engine::GameObject::Create("car tier", &vehicleObject.transform());
        car = &carObject.AddComponent<UpgradeInfo>();
        // Two markers, left then right, to match the two rockets of each tier: rocket 0 belongs on
        // marker 0 and rocket 1 on marker 1.
        for (int i = 0; i < 2; ++i)
        {
            engine::GameObject& marker = engine::GameObject::Create("marker", &carObject.transform());
            car->RocketBoosterPositions.emplace_back(&marker.transform());
        }
        PlaceMarkers({-1.0f, 0.5f, -2.0f}, {1.0f, 0.5f, -2.0f});
        vehicle->car = engine::Ref<UpgradeInfo>(car);
    }

    // Sets world positions, the same space in which RocketPosition reports, so the two can be
    // compared directly.
    void PlaceMarkers(engine::Vector3 left, engine::Vector3 right)
    {
        car->RocketBoosterPositions[0]->SetPosition(left);
        car->RocketBoosterPositions[1]->SetPosition(right);
    }

    /// A booster of `count` tiers, each with two rockets under a "rockets" node and an exhaust
    /// per rocket; woken in one batch after its fields are set, as a template's copy is.
    RocketBoosterUpgradable& Build(int count)
    {
        // The batch lasts until the function returns, so the booster wakes with its references and
        // tiers in place. Components added outside it could wake before those fields are set.
        engine::CreationBatch batch;
        engine::GameObject& root = engine::GameObject::Create("booster", &vehicle->transform());
        // The booster sits one unit above the vehicle, so world and local coordinates differ. A
        // marker at height 0.5 is at -0.5 for the booster, and copying a position without
        // converting it would put the rockets in the wrong place.
        root.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto& booster = root.AddComponent<RocketBoosterUpgradable>();
        booster.playerController = engine::Ref<ISledTrackOwner>(*vehicle, vehicle);
        booster._playerSledModule = engine::Ref<ICarTierProvider>(*vehicle, vehicle);
        engine::GameObject& holder = engine::GameObject::Create("tiers", &root.transform());
        booster._upgradesHolder = engine::Ref<engine::Transform>(&holder.transform());
        for (int i = 0; i < count; ++i)
        {
            engine::GameObject& tierObject =
                engine::GameObject::Create(std::to_string(i), &holder.transform());
            auto& tier = tierObject.AddComponent<RocketBoosterUpgradeInfo>();
            engine::GameObject& rockets = engine::GameObject::Create("rockets", &tierObject.transform());
            for (int r = 0; r < 2; ++r)
            {
                engine::GameObject& rocket = engine::GameObject::Create("rocket", &rockets.transform());
                // The rockets start at x = 0 and x = 1, away from the markers, so they match them
                // only if the booster has really moved them.
                rocket.transform().SetLocalPosition({static_cast<float>(r), 0.0f, 0.0f});
                tier._rockets.emplace_back(&rocket.AddComponent<engine::Rigidbody>());
                // The exhaust is a sibling of its rocket, not a child: it stays with the tier when
                // the rocket is detached, and its local position can be compared with the rocket's
                // seat.
                engine::GameObject& exhaust = engine::GameObject::Create("exhaust", &rockets.transform());
                tier._particleSystems.emplace_back(&exhaust.AddComponent<engine::ParticleSystem>());
            }
            // The list grows with each call, so its indices match the levels only if a test builds
            // one booster.
            tiers.push_back(&tier);
        }
        return booster;
    }

    engine::Vector3 RocketPosition(int tier, int rocket) const
    {
        return tiers[static_cast<std::size_t>(tier)]
            ->_rockets[static_cast<std::size_t>(rocket)]
            ->transform()
            .position();
    }

    std::shared_ptr<UpgradePrefsInt> track;
    FakeVehicle* vehicle = nullptr;
    UpgradeInfo* car = nullptr;
    std::vector<RocketBoosterUpgradeInfo*> tiers;
};

TEST_F(RocketBoosterUpgradableTest, RisesAnnounceTheBoosterTierOnTheBusWithNoTitleOrCamera)
{
    RocketBoosterUpgradable& booster = Build(4);
    tests::EventRecorder events;

    booster.SetLevel(0);
    booster.SetLevel(0);
    EXPECT_EQ(events.Count("UpgradeLevelUpEvent"), 0u) << "the first set and a repeat announce nothing";
    EXPECT_EQ(booster.CurrentUpgrade(), tiers[0]);

    UpgradeInfo* announced = nullptr;
    const engine::Connection watched =
        booster.OnLevelUped.Connect([&announced](RocketBoosterUpgradeInfo& tier) { announced = &tier; });
    // Goes from 0 straight to 2: the skipped tier gets no event of its own, and the comparison of
    // the full list would catch a second line.
    booster.SetLevel(2);
    EXPECT_EQ(events.lines(), std::vector<std::string>{"UpgradeLevelUpEvent upgradeInfo=set displayName=\"\" "
                                                       "cameraOverride=null"});
    EXPECT_EQ(announced, tiers[2]);
    EXPECT_EQ(booster.CurrentUpgrade(), tiers[2]) << "current as soon as it is set, before the presentation";
    // No frame has run yet, so the presentation has not switched the new tier's object on although
    // it is already the current one.
    EXPECT_FALSE(tiers[2]->gameObject().activeSelf());
}

TEST_F(RocketBoosterUpgradableTest, RocketsSitOnTheCarMarkersAndTheHullLevelReseatsThemLate)
{
    RocketBoosterUpgradable& booster = Build(2);
    booster.SetLevel(0);
    EXPECT_TRUE(Near(RocketPosition(0, 0), {-1.0f, 0.5f, -2.0f}));
    EXPECT_TRUE(Near(RocketPosition(0, 1), {1.0f, 0.5f, -2.0f}));
    // A seated rocket is kinematic, so physics cannot pull it off the car.
    EXPECT_TRUE(tiers[0]->_rockets[0]->isKinematic());

    struct Case
    {
        int sledLevel;
        int framesOfQuarterSecondBeforeSeated; // 0: at once
    };
    // The hull level waits for the presentation to show the new car (1.25 s).
    const Case cases[] = {{3, 0}, {15, 5}, {16, 0}};
    float x = 2.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sledLevel);
        // Every case moves the markers one unit further out (3, 4, 5), so rockets still on the
        // previous seat cannot pass as reseated.
        x += 1.0f;
        const engine::Vector3 left(-x, 0.5f, -2.0f);
        PlaceMarkers(left, {x, 0.5f, -2.0f});
        // The markers must have moved before the level changes, because the change is what makes
        // the booster read them again.
        track->SetValue(c.sledLevel);
        // At level 15 the rockets must be off the marker before each of the five frames (5 x 0.25
        // s = 1.25 s) and on it after the last. Level 16 skips the loop again, so the wait belongs
        // to level 15 alone, not to everything above it.
        for (int frame = 0; frame < c.framesOfQuarterSecondBeforeSeated; ++frame)
        {
            EXPECT_FALSE(Near(RocketPosition(0, 0), left)) << "seated early, before frame " << frame + 1;
            Frames(1, 0.25f);
        }
        EXPECT_TRUE(Near(RocketPosition(0, 0), left));
        EXPECT_TRUE(Near(RocketPosition(0, 1), {x, 0.5f, -2.0f}));
    }
}

TEST_F(RocketBoosterUpgradableTest, DetachedRocketsFlyWithThreeQuartersOfTheVelocityAndResetBringsThemBack)
{
    RocketBoosterUpgradable& booster = Build(2);
    booster.SetLevel(1, true);
    RocketBoosterUpgradeInfo& tier = *tiers[1];
    // Taken before the launch, as a detached rocket has no parent left to compare with.
    engine::Transform* parent = tier._rockets[0]->transform().parent();

    tier.SetParticlesActive(true);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(tier._particleSystems[i]->isPlaying());
        EXPECT_TRUE(Near(tier._particleSystems[i]->transform().localPosition(),
                         tier.RocketSeats()[i] + engine::Vector3(0.0f, 0.0f, -0.5f)))
            << "half a unit behind its rocket";
    }
    tier.SetParticlesActive(false);
    // Only emission is checked, since particles already in the air may live on after it stops.
    EXPECT_FALSE(tier._particleSystems[0]->isEmitting());

    tier.DetachRockets({4.0f, 0.0f, 8.0f});
    for (const engine::Ref<engine::Rigidbody>& rocket : tier._rockets)
    {
        EXPECT_EQ(rocket->transform().parent(), nullptr);
        EXPECT_FALSE(rocket->isKinematic());
        // Three quarters of (4, 0, 8) is (3, 0, 6). The rocket must be non-kinematic by then, or
        // it would not move by its velocity.
        EXPECT_TRUE(Near(rocket->velocity(), {3.0f, 0.0f, 6.0f}));
    }

    // Called on the booster, which passes it on to the rockets of its current tier. Parent,
    // kinematic state and seat must all be restored, or the next run would start with loose
    // rockets.
    booster.ResetRockets();
    for (std::size_t i = 0; i < 2; ++i)
    {
        engine::Rigidbody& rocket = *tier._rockets[i];
        EXPECT_EQ(rocket.transform().parent(), parent);
        EXPECT_TRUE(rocket.isKinematic());
        EXPECT_TRUE(Near(rocket.transform().localPosition(), tier.RocketSeats()[i]));
    }
    // Compares in world space as well: a correct local seat under a wrong parent would still miss
    // the marker.
    EXPECT_TRUE(Near(RocketPosition(1, 1), {1.0f, 0.5f, -2.0f})) << "back on the car's marker";
}

}
}
