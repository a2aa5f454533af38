#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{

/// Facts about the device the game runs on, all settable (tests, `sim`). Region and culture
/// are Application's. Reset by ResetAllStatics.
struct DeviceInfo
{
    /// "Headless PC" unless set.
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string model);
    /// The system's own description, as Android gives it ("Android OS 13 / API-33 (...)");
    /// "Linux" unless set.
    static const std::string& operatingSystem();
    static void SetOperatingSystem(std::string text);
    /// Android's API level; 0 when not Android or unknown.
    static int apiLevel();
    static void SetApiLevel(int level);

    static const std::string& region();
    static void SetRegion(std::string region);
    static const std::string& culture();
    static void SetCulture(std::string culture);

    /// Dots per inch (160 unless set).
    static float dpi();
    static void SetDpi(float dpi);
    /// Screen size in pixels (1080 × 1920 unless set).
    static Vector2 screenSize();
    static void SetScreenSize(Vector2 pixels);
    /// The part of the screen clear of notches and rounded corners, in pixels from the
    /// bottom left; the whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect area);

    static void ResetForTests();
};

}
