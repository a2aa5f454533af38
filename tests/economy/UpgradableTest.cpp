/*
 * Checks how an Upgradable turns levels into visible tiers. Build makes a small tree of tier
 * objects, SetLevel picks the tier, and a rise is only announced: the new tier stays hidden until
 * SetActive is called on it, which here stands for the presentation. The first set and a fall show
 * their tier at once. Shown and Plays read the outcome back from the object tree, and `log` and
 * the connected listeners give the order of the announcements.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/upgrades/CarUpgradeEffect.h"
#include "economy/upgrades/Upgradable.h"
#include "economy/upgrades/UpgradeInfo.h"
#include "economy/upgrades/UpgradePrefsInt.h"
#include "engine/core/GameObject.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

/// Records the announcements and the level-up effects it plays.
class RecordingUpgradable final : public Upgradable<UpgradeInfo>
{
public:
    // Entries are kept in call order, so a test can check that "up" comes before "set" and that
    // "fx" is absent.
    std::vector<std::string> log;

protected:
    void OnLevelUpFX(UpgradeInfo& tier) override { log.push_back("fx " + tier.Name); }
    void OnLevelUp(UpgradeInfo& tier) override { log.push_back("up " + tier.Name); }
    void OnLevelSet(UpgradeInfo& tier) override { log.push_back("set " + tier.Name); }
};

class UpgradableTest : public tests::GameTest
{
protected:
    /// An upgradable of `count` tiers named "0", "1", ...; every tier carries a reveal effect on
    /// a part named after the tier, and repeats the parts of the tiers before it.
    RecordingUpgradable& Build(int count)
    {
        engine::GameObject& root = engine::GameObject::Create("car");
        auto& owner = root.AddComponent<RecordingUpgradable>();
        engine::GameObject& holder = engine::GameObject::Create("tiers", &root.transform());
        owner._upgradesHolder = engine::Ref<engine::Transform>(&holder.transform());
        for (int i = 0; i < count; ++i)
        {
            // Tiers are created in order directly under the holder, so a tier's child index equals
            // its number, which is what SetLevel counts by.
            engine::GameObject& tierObject =
                engine::GameObject::Create(std::to_string(i), &holder.transform());
            auto& tier = tierObject.AddComponent<UpgradeInfo>();
            tier.Name = std::to_string(i);
            // Tier 2, for example, holds part0, part1 and part2, each with its own effect, but
            // lists only the effect of part2 as the one it reveals. That lets a test tell a newly
            // introduced part from a repeated one.
            for (int part = 0; part <= i; ++part)
            {
                engine::GameObject& partObject =
                    engine::GameObject::Create("part" + std::to_string(part), &tierObject.transform());
                auto& effect = partObject.AddComponent<CarUpgradeEffect>();
                if (part == i)
                    tier.carUpgradeEffects.emplace_back(&effect);
            }
            tiers.push_back(&tier);
        }
        return owner;
    }

    // Reads each tier's own active flag, not that of its parents, and returns the indices in
    // rising order; the tests expect exactly one.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (std::size_t i = 0; i < tiers.size(); ++i)
            if (tiers[i]->gameObject().activeSelf())
                shown.push_back(static_cast<int>(i));
        return shown;
    }

    // Finds the part by child index, which works because Build adds the parts first and in order.
    // `part` must not exceed `tier`, since a tier has no later parts.
    int Plays(int tier, int part) const
    {
        return tiers[static_cast<std::size_t>(tier)]
            ->gameObject()
            .transform()
            .GetChild(part)
            ->gameObject()
            .GetComponent<CarUpgradeEffect>()
            ->plays();
    }

    // Pointers to components that their game objects own. Build appends to the list, so an index
    // equals a tier number only while a test calls Build once.
    std::vector<UpgradeInfo*> tiers;
};

TEST_F(UpgradableTest, TrackLevelsShowOneTierPerFiveLevelsAndAnnounceEachRise)
{
    RecordingUpgradable& owner = Build(3);
    std::vector<std::string> announced;
    const engine::Connection watched =
        owner.OnLevelUped.Connect([&announced](UpgradeInfo& tier) { announced.push_back(tier.Name); });
    auto track = std::make_shared<UpgradePrefsInt>();
    track->SetID("test_track");
    track->SetDefault(OverrideInfoInt(false, 1, {}));
    // Integer division turns levels into tiers from 0. With cycles of five, level 5 gives 4 / 5 =
    // 0, level 6 gives 5 / 5 = 1 and level 11 gives 10 / 5 = 2.
    const engine::Connection shown = track->OnUpgraded.Connect(
        [&owner](int level, int, int cycleSize) { owner.SetLevel((level - 1) / cycleSize); });

    struct Step
    {
        int level;
        int tier;
        const char* announced; // the tier announced by reaching this level, or none
    };
    const Step steps[] = {{1, 0, nullptr}, {5, 0, nullptr}, {6, 1, "1"}, {10, 1, nullptr}, {11, 2, "2"}};
    owner.SetLevel(0); // the first set shows tier 0 at once
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.level);
        // Cleared for each step, so a level that stays within its tier must leave the list empty.
        announced.clear();
        track->SetValue(step.level);
        EXPECT_EQ(owner.Level(), step.tier);
        EXPECT_EQ(owner.CurrentUpdate.TryGet(), tiers[static_cast<std::size_t>(step.tier)]);
        EXPECT_EQ(announced,
                  step.announced ? std::vector<std::string>{step.announced} : std::vector<std::string>{});
        // The presentation shows an announced tier; until then the one before stays.
        if (step.announced)
            owner.CurrentUpdate->SetActive(true, true);
        EXPECT_EQ(Shown(), std::vector<int>{step.tier});
    }
}

TEST_F(UpgradableTest, AJumpRevealsTheSkippedPartsAndAFallSwitchesAtOnce)
{
    RecordingUpgradable& owner = Build(5);
    owner.SetLevel(1);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"set 1"})) << "the first application plays no effects";

    owner.log.clear();
    // Rises from 1 to 4 in one call, passing tiers 2 and 3. Tier 4 remembers them so that their
    // parts can be revealed along with its own.
    owner.SetLevel(4);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"up 4", "set 4"}));
    EXPECT_EQ(Shown(), std::vector<int>{1}) << "hidden until the presentation applies it";
    EXPECT_EQ(tiers[4]->SkippedUpgrades(), (std::vector<UpgradeInfo*>{tiers[2], tiers[3]}));

    // Plays the effects of parts 4, 2 and 3 on tier 4's own copies. Part 1 was already visible on
    // tier 1, so it stays at 0, and the skipped list is emptied so that nothing is revealed twice.
    tiers[4]->SetActive(true, true);
    EXPECT_EQ(Shown(), std::vector<int>{4});
    EXPECT_EQ(Plays(4, 4), 1) << "its own new part";
    EXPECT_EQ(Plays(4, 2), 1) << "the part tier 2 introduced";
    EXPECT_EQ(Plays(4, 3), 1) << "the part tier 3 introduced";
    EXPECT_EQ(Plays(4, 1), 0);
    EXPECT_TRUE(tiers[4]->SkippedUpgrades().empty());

    owner.log.clear();
    owner.SetLevel(-3); // below the first tier: tier 0, at once, without reveals
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(Plays(0, 0), 0);
    // A fall logs "fx" and "set" but no "up", so it is not announced as a rise.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"fx 0", "set 0"}));
    owner.log.clear();
    owner.SetLevel(100); // above the last: the last tier is announced
    EXPECT_EQ(owner.Level(), 4);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"up 4", "set 4"}));
}

TEST_F(UpgradableTest, SkippedTiersAreTheHoldersChildrenEvenWhenATierHoldsAnInnerUpgradeInfo)
{
    RecordingUpgradable& owner = Build(5);
    // An UpgradeInfo inside tier 1 (a sub-part with tiers of its own) and one on the holder
    // itself are below the holder but are no tiers: indices count the holder's children.
    engine::GameObject& inner = engine::GameObject::Create("inner", &tiers[1]->transform());
    // A search through all descendants would list holder, 0, 1, inner, 2, 3, 4 and find tier 2 at
    // index 4. Expecting tiers 2 and 3 as skipped shows that these extra components do not shift
    // the count.
    inner.AddComponent<UpgradeInfo>().Name = "inner";
    owner._upgradesHolder->gameObject().AddComponent<UpgradeInfo>().Name = "holder";

    owner.SetLevel(1);
    owner.SetLevel(4);
    EXPECT_EQ(tiers[4]->SkippedUpgrades(), (std::vector<UpgradeInfo*>{tiers[2], tiers[3]}));
    tiers[4]->SetActive(true, true);
    EXPECT_EQ(Plays(4, 2), 1) << "the part tier 2 introduced";
    EXPECT_EQ(Plays(4, 3), 1) << "the part tier 3 introduced";
    EXPECT_EQ(Plays(4, 1), 0);
}

}
}
