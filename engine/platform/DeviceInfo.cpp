/*
 * Keeps one process-wide record of device facts: setters overwrite a field and getters read it
 * back, with nothing here asking the real system. The region and culture calls pass straight
 * through to Application, so the record holds no copy of them that could fall out of step.
 */
#include "engine/platform/DeviceInfo.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

struct DeviceState
{
    std::string model = "Headless PC";
    std::string operatingSystem = "Linux";
    int apiLevel = 0;
    float dpi = 160.0f;
    Vector2 screen{1080.0f, 1920.0f};
    // Empty means no area was set, so the default can follow the screen size.
    std::optional<Rect> safeArea;
};

ProcessState<DeviceState> g_device;

}

const std::string& DeviceInfo::deviceModel()
{
    return g_device->model;
}

void DeviceInfo::SetDeviceModel(std::string model)
{
    g_device->model = std::move(model);
}

const std::string& DeviceInfo::operatingSystem()
{
    return g_device->operatingSystem;
}

void DeviceInfo::SetOperatingSystem(std::string text)
{
    g_device->operatingSystem = std::move(text);
}

int DeviceInfo::apiLevel()
{
    return g_device->apiLevel;
}

void DeviceInfo::SetApiLevel(int level)
{
    g_device->apiLevel = level;
}

const std::string& DeviceInfo::region()
{
    return Application::deviceRegion();
}

void DeviceInfo::SetRegion(std::string region)
{
    Application::SetDeviceRegion(std::move(region));
}

const std::string& DeviceInfo::culture()
{
    return Application::deviceCulture();
}

void DeviceInfo::SetCulture(std::string culture)
{
    Application::SetDeviceCulture(std::move(culture));
}

float DeviceInfo::dpi()
{
    return g_device->dpi;
}

void DeviceInfo::SetDpi(float dpi)
{
    g_device->dpi = dpi;
}

Vector2 DeviceInfo::screenSize()
{
    return g_device->screen;
}

void DeviceInfo::SetScreenSize(Vector2 pixels)
{
    g_device->screen = pixels;
}

Rect DeviceInfo::safeArea()
{
    // Worked out on each call: with no area set, a 1080 by 1920 screen gives (0, 0, 1080, 1920),
    // and a later SetScreenSize changes the answer. An area that was set stays as given.
    return g_device->safeArea.value_or(Rect(0.0f, 0.0f, g_device->screen.x, g_device->screen.y));
}

void DeviceInfo::SetSafeArea(Rect area)
{
    g_device->safeArea = area;
}

void DeviceInfo::ResetForTests()
{
    g_device.ResetNow();
}

}
