#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

#include "events/QuestDefinitionData.h"
#include "events/QuestProgressData.h"
#include "events/RewardData.h"
#include "events/Ticks.h"

namespace snowsling
{

namespace detail
{

/// The object a field names: the field itself, or what it points at when it is a
/// pointer (raw or smart). Lets the daily tasks hold their definition, progress and
/// reward definition by value or by pointer.
template <typename T>
decltype(auto) Deref(const T& value)
{
    if constexpr (requires { *value; })
        return *value;
    else
        return (value);
}

/// False only for a pointer-like field that is null.
template <typename T>
bool IsPresent(const T& value)
{
    if constexpr (requires { value == nullptr; })
        return !(value == nullptr);
    else
        return true;
}

}

/// What the quest events' computing constructors read of a daily task (the live
/// features own the task types, so events/ cannot name them): public fields
/// `definition` and `progress`, each a value or a pointer;
/// `definition.ID`, `.Description`, `.SatisfyValue` and `.RewardDefinition` (value or
/// pointer) with `GetName()` and `GetAmount()`; `progress.Value` (float) and
/// `progress.LastProgressTime` (Ticks, or a date-time with `Ticks()`).
template <typename TTask>
concept QuestTaskLike = requires(const TTask& task)
{
    {
        detail::Deref(task.definition).ID
        } -> std::convertible_to<std::string>;
    {
        detail::Deref(task.definition).Description
        } -> std::convertible_to<std::string>;
    {
        detail::Deref(task.definition).SatisfyValue
        } -> std::convertible_to<std::int32_t>;
    {
        detail::Deref(detail::Deref(task.definition).RewardDefinition).GetName()
        } -> std::convertible_to<std::string>;
    {
        detail::Deref(detail::Deref(task.definition).RewardDefinition).GetAmount()
        } -> std::convertible_to<std::int32_t>;
    {
        detail::Deref(task.progress).Value
        } -> std::convertible_to<float>;
    {
        detail::ToTicks(detail::Deref(task.progress).LastProgressTime)
        } -> std::same_as<Ticks>;
};

namespace detail
{

// A missing definition, progress or reward definition (a null pointer) reads as the
// empty record instead of failing: the events go to analytics only.

template <QuestTaskLike TTask>
std::shared_ptr<const QuestDefinitionData> MakeQuestDefinition(const TTask& task)
{
    if (!IsPresent(task.definition))
        return std::make_shared<const QuestDefinitionData>();
    const auto& definition = Deref(task.definition);
    return std::make_shared<const QuestDefinitionData>(std::string(definition.ID),
                                                       std::string(definition.Description),
                                                       static_cast<std::int32_t>(definition.SatisfyValue));
}

template <QuestTaskLike TTask>
std::shared_ptr<const QuestProgressData> MakeQuestProgress(const TTask& task)
{
    if (!IsPresent(task.progress))
        return std::make_shared<const QuestProgressData>();
    const auto& progress = Deref(task.progress);
    return std::make_shared<const QuestProgressData>(QuestProgressData::FromProgress(
        static_cast<float>(progress.Value), ToTicks(progress.LastProgressTime)));
}

template <QuestTaskLike TTask>
RewardData MakeReward(const TTask& task)
{
    if (!IsPresent(task.definition) || !IsPresent(Deref(task.definition).RewardDefinition))
        return {};
    const auto& reward = Deref(Deref(task.definition).RewardDefinition);
    return RewardData::FromDefinition(std::string(reward.GetName()),
                                      static_cast<std::int32_t>(reward.GetAmount()));
}

}

}
