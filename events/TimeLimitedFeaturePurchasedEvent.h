#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "events/IEvent.h"
#include "events/Ticks.h"

namespace snowsling
{

/// What the time-limited grant reads of its product (a type of the live features):
/// `FeatureId` as a field or as a member function, convertible to a string.
template <typename TProduct>
concept TimeLimitedFeatureProduct = requires(const TProduct& product)
{
    {
        product.FeatureId()
        } -> std::convertible_to<std::string>;
}
|| requires(const TProduct& product)
{
    {
        product.FeatureId
        } -> std::convertible_to<std::string>;
};

/// A time-limited feature was bought for a duration.
struct TimeLimitedFeaturePurchasedEvent : IEvent
{
    /// The granted feature ("auto_triple_coins").
    std::string FeatureId;
    /// How long the grant lasts.
    Ticks Duration{0};

    TimeLimitedFeaturePurchasedEvent() = default;
    TimeLimitedFeaturePurchasedEvent(std::string featureId, Ticks duration)
        : FeatureId(std::move(featureId)), Duration(duration)
    {
    }

    /// From the bought product and the duration it grants (Ticks, or a time span with
    /// `Ticks()` such as engine::TimeSpan): takes the product's `FeatureId`.
    template <TimeLimitedFeatureProduct TProduct, typename TDuration>
    requires requires(const TDuration& duration) { detail::ToTicks(duration); }
    TimeLimitedFeaturePurchasedEvent(const TProduct& product, const TDuration& duration)
        : FeatureId(ReadFeatureId(product)), Duration(detail::ToTicks(duration))
    {
    }

private:
    template <typename TProduct>
    static std::string ReadFeatureId(const TProduct& product)
    {
        if constexpr (requires { product.FeatureId(); })
            return std::string(product.FeatureId());
        else
            return std::string(product.FeatureId);
    }
};

}
