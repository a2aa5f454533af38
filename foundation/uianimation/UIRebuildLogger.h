#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// A diagnostics component kept for its settings only: it switches itself off whenever it is
/// enabled and captures nothing, so a screen that carries it pays nothing for it.
class UIRebuildLogger : public engine::Behaviour
{
public:
    void OnEnable() override { SetEnabled(false); }

    /// Does nothing.
    void StartCapture() {}

    // Editor data, without effect in the game.
    bool _autoStart = true;
    float _startDelay = 2.0f;
    float _windowSeconds = 5.0f;
    bool _repeat = true;
    int _topCount = 20;
};

}
