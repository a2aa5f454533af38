#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// Keeps the connections of a level's bindings (an event of one entity running an operation
/// on another) for as long as the level lives; they disconnect when the level is destroyed.
class LevelBindings final : public engine::Component
{
public:
    void Add(engine::Connection connection) { _connections.push_back(std::move(connection)); }
    std::size_t count() const { return _connections.size(); }

private:
    std::vector<engine::Connection> _connections;
};

}
