#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// Base of the entry animations: each time the component becomes enabled and active it plays
/// AnimateEnable; each time it stops being so it calls ResetAnimation. The animations run on
/// game time, so they slow down and stop with the time scale.
class UIEnableAnimation : public engine::Behaviour
{
public:
    void OnEnable() override { AnimateEnable(); }
    void OnDisable() override { ResetAnimation(); }

    virtual void AnimateEnable() = 0;
    virtual void ResetAnimation() = 0;
};

}
