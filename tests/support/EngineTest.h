#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace engine::tests
{

/// Base fixture for every test that touches engine state: resets all process-wide
/// state before and after each test, installs a fake clock, silences the console log
/// and points the persistent data folder at a fresh temporary folder.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `count` frames of `dt` seconds each, advancing the fake clock with them.
    void Frames(int count, float dt = 1.0f / 60.0f);

    FakeClock clock;
    std::filesystem::path dataDir;
};

}
