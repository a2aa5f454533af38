#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// The reveal of one new car part when its tier is applied with effects. Only the request is
/// built so far: PlayUpgrade counts the plays that tiers ask for; the wireframe sweep and the
/// emission flash on the part's materials come with the reveal effect's own step.
class CarUpgradeEffect : public engine::Behaviour
{
public:
    /// Plays the reveal once (restarting a running one).
    virtual void PlayUpgrade() { ++_plays; }
    /// How many reveals were asked for since creation.
    int plays() const { return _plays; }

private:
    int _plays = 0;
};

}
