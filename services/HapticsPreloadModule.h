#pragma once

#include "foundation/startup/PreloadModule.h"

namespace snowsling
{

/// The start-up module that initialises haptic feedback at its turn. It reads the database's
/// variant switch, so it belongs in the preload phase after the database module.
class HapticsPreloadModule final : public PreloadModule
{
public:
    /// HapticFeedback::Init, then ready at once.
    void PreloadExplicit() override;
};

}
