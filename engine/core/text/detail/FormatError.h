#pragma once

// Internal to engine/core/text: the error its formatters throw on a malformed pattern.

#include <string>
#include <utility>

namespace engine::text::detail
{

/// A malformed composite pattern or format string. Never leaves engine/core/text: the public
/// functions catch it, log it and hand back the pattern.
struct FormatError
{
    std::string message;
};

[[noreturn]] inline void Fail(std::string message)
{
    throw FormatError{std::move(message)};
}

}
