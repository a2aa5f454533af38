#pragma once

#include "services/HapticType.h"
#include "services/IContinuousHaptic.h"

namespace snowsling
{

/// The game's vibration facade. Owns the preset module (main) and the Android module; the
/// experiment variant (IsAB) decides which one plays each pulse strength.
///
/// A pulse plays only when the player's haptics option is on, Init has run, the continuous
/// vibration is not playing and at least MinInterval seconds of unscaled time have passed
/// since the last pulse; otherwise it is dropped silently. Game thread only. Reset by
/// engine::ResetAllStatics.
struct HapticFeedback
{
    /// Seconds of unscaled time between two pulses; a pulse exactly this long after the last passes.
    static constexpr float MinInterval = 0.025f;

    /// Reads the variant switch (the database's "Settings" / "newPolishing" / "value" == 1; a
    /// database not ready yet reads 0) and creates the modules. Later calls do nothing.
    static void Init();

    /// One pulse of `type`; None plays nothing and leaves the interval untouched.
    static void Play(HapticType type);
    static void Light();
    static void Medium();
    static void Heavy();
    /// The main module's emphasis pulse on devices that support it (it does not count as the
    /// last pulse for the interval); a Light pulse elsewhere.
    static void PlayEmphasis(float amplitude, float frequency);

    /// The main module's continuous vibration.
    /// Throws std::logic_error "Call Init() before using HapticFeedback." before Init.
    static IContinuousHaptic& Continuous();

    static bool IsInitialized();
    /// The variant read at Init; false before it.
    static bool IsAB();

    static void ResetForTests();
};

}
