#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/text/Format.h"
#include "engine/math/Vector2.h"
#include "gameplay/input/InputManager.h"

namespace snowsling::tests
{

/// Records an input manager's callbacks in the order they come, as short texts: "pressed",
/// "released", "move 0.50,0.00", "jump down", "pointer up", "boost down".
struct InputLog
{
    explicit InputLog(InputManager& input)
    {
        connections.push_back(input.OnStickPressed.Connect(
            [this](bool pressed) { lines.push_back(pressed ? "pressed" : "released"); }));
        connections.push_back(input.OnStickMoved.Connect(
            [this](engine::Vector2 v) { lines.push_back(engine::Format("move {0:F2},{1:F2}", v.x, v.y)); }));
        auto button = [this](std::string name) {
            return [this, name](bool down) { lines.push_back(name + (down ? " down" : " up")); };
        };
        connections.push_back(input.JumpPressed.Connect(button("jump")));
        connections.push_back(input.PointerPressed.Connect(button("pointer")));
        connections.push_back(input.OnBoostPressed.Connect(button("boost")));
    }
    InputLog(const InputLog&) = delete;
    InputLog& operator=(const InputLog&) = delete;

    /// What was recorded since the last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    std::vector<engine::Connection> connections;
};

}
