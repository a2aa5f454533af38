#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// Whether the tickets feature is on, from which level, and what a completed level pays; a
/// component of the game scene, registered in its root scope. When it wakes it replaces its
/// values with the remote ones: data set "Tickets", property "value", items "activity" (on when
/// not 0), "start_level" and "tickets_for_level_complete". Missing cells read 0, which leaves
/// the feature off. The scene is built after the configuration database is ready.
class TicketsFeatureConfig final : public engine::Behaviour
{
public:
    static constexpr std::string_view DATA_SET = "Tickets";

    bool IsTicketsFeatureEnabled() const { return _isTicketsFeatureEnabled; }
    int TicketsFeatureActivationLevel() const { return _ticketsFeatureActivationLevel; }
    int TicketsForLevelComplete() const { return _ticketsForLevelComplete; }

    /// Enabled and `levelNumber` (the overall level number, from 1) at least the activation level.
    bool IsActiveOnLevel(int levelNumber) const;
    /// 0 when the feature is off or `completedLevelNumber` is below the activation level; else
    /// max(0, TicketsForLevelComplete()).
    int GetLevelCompleteReward(int completedLevelNumber) const;

    /// Reads the remote values (see the class comment).
    void Awake() override;

    // Authored values, replaced when the component wakes.
    bool _isTicketsFeatureEnabled = false;
    int _ticketsFeatureActivationLevel = 0;
    int _ticketsForLevelComplete = 0;
};

}
