#pragma once

#include <string>
#include <string_view>

#include "engine/di/Ctor.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/ILevelSessionTracker.h"

namespace snowsling
{

class ILevelsProgressionTracker;
struct LevelLoadingEndEvent;

/// Counts game starts per level: the first LevelLoadingEndEvent after initialisation adds 1 to
/// the stored KEY_PREFIX + overall level number; later level loads of the same run are not
/// counted.
class LevelSessionTracker final : public ILevelSessionTracker,
                                  public engine::IInitializable,
                                  public engine::IDisposable
{
public:
    using Inject = engine::Ctor<ILevelsProgressionTracker&>;
    using Interfaces = engine::InterfaceList<ILevelSessionTracker>;

    static constexpr std::string_view KEY_PREFIX = "level_session_count_";

    explicit LevelSessionTracker(ILevelsProgressionTracker& levelsProgressionTracker);
    ~LevelSessionTracker() override;
    LevelSessionTracker(const LevelSessionTracker&) = delete;
    LevelSessionTracker& operator=(const LevelSessionTracker&) = delete;

    /// Subscribes to LevelLoadingEndEvent (priority 0).
    void Initialize() override;
    /// Unsubscribes if the first level load has not come yet.
    void Dispose() override;

    int GetSessionsOnLevel(int levelNumber) const override;
    int GetSessionsFromLevel(int fromLevel) const override;

    static std::string KeyFor(int levelNumber);

private:
    void OnLevelLoadingEnd(const LevelLoadingEndEvent& event);
    void Unsubscribe();

    ILevelsProgressionTracker& _levelsProgressionTracker;
    bool _subscribed = false;
};

}
