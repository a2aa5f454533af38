#pragma once

#include <vector>

#include "events/RunInfo.h"

namespace snowsling
{

/// The level module of the game's analytics: the start and the end of every run.
class ILevelAnalytics
{
public:
    virtual ~ILevelAnalytics() = default;
    virtual void LevelStart(const RunInfo& info) = 0;
    virtual void LevelCompleted(const RunInfo& info) = 0;
    virtual void LevelFail(const RunInfo& info) = 0;
};

/// Keeps every call, in order: the stand-in until the analytics are built.
class RecordingLevelAnalytics final : public ILevelAnalytics
{
public:
    enum class Kind
    {
        Start,
        Completed,
        Fail,
    };
    struct Report
    {
        Kind kind = Kind::Start;
        RunInfo info;
    };

    void LevelStart(const RunInfo& info) override { reports.push_back({Kind::Start, info}); }
    void LevelCompleted(const RunInfo& info) override { reports.push_back({Kind::Completed, info}); }
    void LevelFail(const RunInfo& info) override { reports.push_back({Kind::Fail, info}); }

    std::vector<Report> reports;
};

}
