#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/text/Culture.h"

namespace snowsling::fuzz
{

/// The built-in cultures, chosen by one input byte.
inline const engine::CultureInfo& CultureFor(std::uint8_t choice)
{
    constexpr std::array<std::string_view, 5> kNames = {"", "en-US", "de-DE", "fr-FR", "ru-RU"};
    return engine::CultureInfo::Get(kNames[choice % kNames.size()]);
}

}
