#pragma once

#include <functional>

namespace engine::detail
{

/// Runs `call` in the Update stage (after behaviours' Update) of the first frame that begins
/// after this one: how answers from the platform's own UI (permission prompts, dialogs)
/// reach the game, never inside the call that asked. Exceptions are logged.
void PostToNextFrame(std::function<void()> call);

}
