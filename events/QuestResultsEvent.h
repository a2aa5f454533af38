#pragma once

#include <memory>
#include <utility>

#include "events/IEvent.h"
#include "events/QuestDefinitionData.h"
#include "events/QuestProgressData.h"
#include "events/QuestTaskLike.h"
#include "events/QuestsSetData.h"
#include "events/RewardData.h"

namespace snowsling
{

/// The final state of one task of a day that has just ended.
struct QuestResultsEvent : IEvent
{
    /// The ending day's set.
    std::shared_ptr<const QuestsSetData> SetData;
    std::shared_ptr<const QuestDefinitionData> QuestDefinition;
    /// How far the task got, as it stood when the event was built.
    std::shared_ptr<const QuestProgressData> Progress;
    RewardData Reward;

    QuestResultsEvent() = default;
    QuestResultsEvent(std::shared_ptr<const QuestsSetData> setData,
                      std::shared_ptr<const QuestDefinitionData> questDefinition,
                      std::shared_ptr<const QuestProgressData> progress, RewardData reward)
        : SetData(std::move(setData)), QuestDefinition(std::move(questDefinition)),
          Progress(std::move(progress)), Reward(std::move(reward))
    {
    }

    /// From a task and a set record, as QuestCompletedEvent, plus a new progress record:
    /// the progress value truncated toward zero and its last progress time, read now.
    template <QuestTaskLike TTask>
    QuestResultsEvent(const TTask& task, std::shared_ptr<const QuestsSetData> setData)
        : SetData(std::move(setData)), QuestDefinition(detail::MakeQuestDefinition(task)),
          Progress(detail::MakeQuestProgress(task)), Reward(detail::MakeReward(task))
    {
    }
};

}
