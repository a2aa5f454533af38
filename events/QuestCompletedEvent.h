#pragma once

#include <memory>
#include <utility>

#include "events/IEvent.h"
#include "events/QuestDefinitionData.h"
#include "events/QuestTaskLike.h"
#include "events/QuestsSetData.h"
#include "events/RewardData.h"

namespace snowsling
{

/// A daily task has just reached its goal.
struct QuestCompletedEvent : IEvent
{
    /// The day's set at the moment of completion; `FinishedQuests` already counts this task.
    std::shared_ptr<const QuestsSetData> SetData;
    /// A new record of the completed task's definition.
    std::shared_ptr<const QuestDefinitionData> QuestDefinition;
    RewardData Reward;

    QuestCompletedEvent() = default;
    QuestCompletedEvent(std::shared_ptr<const QuestsSetData> setData,
                        std::shared_ptr<const QuestDefinitionData> questDefinition, RewardData reward)
        : SetData(std::move(setData)), QuestDefinition(std::move(questDefinition)), Reward(std::move(reward))
    {
    }

    /// From a task and a set record: a new definition record copied from the task's
    /// definition, and the reward's name and amount (as float) from its reward definition.
    template <QuestTaskLike TTask>
    QuestCompletedEvent(const TTask& task, std::shared_ptr<const QuestsSetData> setData)
        : SetData(std::move(setData)), QuestDefinition(detail::MakeQuestDefinition(task)),
          Reward(detail::MakeReward(task))
    {
    }
};

}
