#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"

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

/// An EngineTest that records every log message of the test in `log`.
class LoggedEngineTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        log = std::make_unique<LogRecorder>(); // after the reset, which drops every sink
    }
    void TearDown() override
    {
        log.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<LogRecorder> log;
};

}
