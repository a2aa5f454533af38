#pragma once

#include "tests/support/EngineTest.h"

namespace snowsling::tests
{

/// Empties every event channel the process has used. The game's other process-wide state
/// (static managers, registries, stored settings) registers its reset with
/// engine::ResetAllStatics; the channels cannot, since events/ uses nothing of the engine but
/// its math.
void ResetGameState();

/// Gives the engine the game's product names (folders, variables), as the executable does.
void ApplyGameNames();

/// An engine fixture that also resets the game's state, right after the engine's reset before
/// and after each test, so a channel never keeps a handler whose owner the engine's reset
/// destroyed.
template <class EngineFixture>
class WithGameReset : public EngineFixture
{
protected:
    void SetUp() override
    {
        ApplyGameNames();
        EngineFixture::SetUp();
        ResetGameState();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        ResetGameState();
    }
};

/// Base fixture for every test of the game's folders: engine::tests::EngineTest plus the event
/// channels. A fixture deriving from it calls GameTest::SetUp, never EngineTest::SetUp, which
/// would leave the channels as the last test left them.
class GameTest : public WithGameReset<engine::tests::EngineTest>
{
};

/// GameTest that records every log message of the test in `log`.
class LoggedGameTest : public WithGameReset<engine::tests::LoggedEngineTest>
{
};

}
