#pragma once

#include <memory>
#include <utility>

#include "events/IEvent.h"
#include "events/RunInfo.h"

namespace snowsling
{

/// A run has ended (or was interrupted by an in-run restart).
struct RunEndedEvent : IEvent
{
    /// The run record, shared read-only with every handler that keeps it; empty only in the
    /// default form.
    std::shared_ptr<const RunInfo> runInfo;

    RunEndedEvent() = default;
    explicit RunEndedEvent(std::shared_ptr<const RunInfo> runInfo) : runInfo(std::move(runInfo)) {}
};

}
