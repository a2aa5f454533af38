#pragma once

#include "engine/di/Ctor.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/ITimeProvider.h"

namespace snowsling
{

class TimeProviderCheatOffset;

/// The device's UTC now shifted by the developer offset. A sum past the calendar's ends is
/// clamped to DateTime::MinValue / MaxValue.
class SystemTimeProvider final : public ITimeProvider
{
public:
    using Inject = engine::Ctor<TimeProviderCheatOffset&>;
    using Interfaces = engine::InterfaceList<ITimeProvider>;

    explicit SystemTimeProvider(TimeProviderCheatOffset& timeProviderCheatOffset);

    engine::DateTime UtcNow() const override;

    /// The offset this provider reads (the one the container passed in).
    const TimeProviderCheatOffset& CheatOffset() const { return _timeProviderCheatOffset; }

private:
    TimeProviderCheatOffset& _timeProviderCheatOffset;
};

}
