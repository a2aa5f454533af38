#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/physics/ICollisionHandler.h"

namespace engine
{
class Collision;
}

namespace snowsling
{

/// Runs its action when a collision of its object starts, for other objects with the given
/// tag (empty: every collision). Listeners as in TriggerEventsBase.
class CollisionRelay final : public engine::Behaviour, public engine::ICollisionHandler
{
public:
    const std::string& tagFilter() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }

    [[nodiscard]] engine::Connection AddListener(std::function<void(const engine::Collision&)> listener)
    {
        return _onTrigger.Connect(std::move(listener));
    }
    void RemoveListener(engine::Connection& listener) { listener.Disconnect(); }
    engine::Signal<const engine::Collision&>& onTrigger() { return _onTrigger; }

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    std::string _tag;
    engine::Signal<const engine::Collision&> _onTrigger;
};

}
