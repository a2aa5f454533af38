#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A skin was bought in the shop.
struct SkinPurchasedEvent : IEvent
{
    /// The catalogue item bought; not owned (catalogue items live as long as the process).
    const SkinData* skinData = nullptr;

    SkinPurchasedEvent() = default;
    explicit SkinPurchasedEvent(const SkinData* skinData) : skinData(skinData) {}
};

}
