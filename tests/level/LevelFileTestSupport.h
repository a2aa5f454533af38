#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "level/files/LevelFileBuilders.h"
#include "level/files/LevelLayers.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

/// A game fixture with the generic entity types and the layer table registered, as the
/// composition does at start-up.
class LevelFileTest : public LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        RegisterLevelLayers();
        RegisterLevelFileBuilders();
    }
};

/// The smallest valid level, with `patch` merged into it (RFC 7386: null removes a field).
inline std::string LevelText(std::string_view patch = "{}")
{
    nlohmann::json level = nlohmann::json::parse(R"({
        "format": 1,
        "id": "5e1a7c3e-0b2d-4c61-9a57-2f0d3b8e6a11",
        "name": "Test",
        "slingshot": {},
        "finish": {"line": {"position": [0, 0, 100]}}
    })");
    level.merge_patch(nlohmann::json::parse(patch));
    return level.dump();
}

}
