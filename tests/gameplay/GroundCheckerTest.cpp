/*
 * Moves a ground checker over and away from box slabs, one physics step at a time, and compares
 * its signals with an expected list of texts. Both signals write into one shared list, so the
 * order of entering and leaving is checked as well as the content. They are connected before the
 * first step, which is why even the initial report is caught.
 */
#include "gameplay/vehicle/GroundChecker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "tests/gameplay/PlayerFixture.h"

namespace snowsling
{
namespace
{

class GroundCheckerTest : public tests::PlayerTest
{
protected:
    GroundChecker& Checker(const engine::Vector3& position)
    {
        engine::GameObject& go = engine::GameObject::Create("Checker");
        go.transform().SetPosition(position);
        GroundChecker& checker = go.AddComponent<GroundChecker>();
        // The mask has one bit per layer, so only layer 7 counts as ground; that is also the
        // default layer of Slab.
        checker.SetGroundLayerMask(engine::LayerMask{1 << 7});
        checker.SetRadius(0.5f);
        checker.OnEntered
            .Connect([this](engine::Collider* c, bool silent) {
                reports.push_back(std::string(silent ? "entered(silent) " : "entered ") +
                                  (c != nullptr ? c->gameObject().name() : "none"));
            })
            .Release();
        checker.OnLeft.Connect([this](bool silent) { reports.push_back(silent ? "left(silent)" : "left"); })
            .Release();
        return checker;
    }

    engine::BoxCollider& Slab(const char* name, const engine::Vector3& position, int layer = 7)
    {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize({4, 1, 4});
        return box;
    }

    std::vector<std::string> reports;
};

TEST_F(GroundCheckerTest, TheFirstReportIsSilentAndLaterTransitionsAreNot)
{
    Slab("Default slab", {0, -0.5f, 0}, 0); // not ground for this mask
    // The top face is at -0.6 + 0.5 = -0.1, within the 0.5 radius of a checker at height 0.
    Slab("Ground", {0, -0.6f, 10});
    GroundChecker& checker = Checker({0, 0, 0});
    Step();
    EXPECT_EQ(reports, std::vector<std::string>{"left(silent)"});
    EXPECT_FALSE(checker.IsOnGround());

    checker.transform().SetPosition({0, 0, 10});
    Step();
    // The checker is now 5.1 above the slab's top. Two steps follow, yet a single "left" is
    // expected: lasting states are not reported again.
    checker.transform().SetPosition({0, 5, 10});
    Step();
    Step();
    EXPECT_EQ(reports, (std::vector<std::string>{"left(silent)", "entered Ground", "left"}));
}

TEST_F(GroundCheckerTest, OffsetsAreQueriedLowestFirstAndTheClosestColliderIsMeasuredFromTheChecker)
{
    Slab("Under the front", {0, -0.8f, 3});
    // Its top is at -0.7, out of reach from the checker's own height but 0.2 below the offset at
    // -0.5. The front slab's top at -0.3 is also in reach of its offset, so the order of the
    // queries decides the result.
    Slab("Under the checker", {0, -1.2f, 0});
    GroundChecker& checker = Checker({0, 0, 0});
    checker.SetCollidersOffsets({{0, 0, 3}, {0, -0.5f, 0}});
    Step();
    // The lower offset finds the slab under the checker first; the front one is not queried.
    EXPECT_EQ(reports, std::vector<std::string>{"entered(silent) Under the checker"});
    EXPECT_TRUE(checker.IsOnGround());
}

}
}
