#pragma once

#include "engine/math/Rect.h"

namespace engine
{

/// The device screen as the UI sees it, in pixels with the origin at the bottom-left corner
/// and y growing upwards. Headless, so tests and the host set it; ResetAllStatics restores a
/// 1080 x 1920 portrait screen at 440 dpi whose safe area is the full screen.
struct Screen
{
    Screen() = delete;

    static int width();
    static int height();
    /// The part of the screen not covered by notches or rounded corners, in pixels.
    static Rect safeArea();
    static float dpi();

    /// Sizes below 1 are raised to 1. Also resets the safe area to the full screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);
};

}
