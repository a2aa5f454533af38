/*
 * Holds the process-wide application state and delivers its notices. The static methods work on
 * two globals: g_app for the state of a run and g_identity for the product's names. Setters only
 * store values; the Notify calls and Shutdown update the state first, then tell active behaviours,
 * then the signal. The data folder is worked out lazily on first read and then cached, so the
 * identity has to be set before that read. No locks guard the globals.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"

namespace engine
{

namespace
{

struct ApplicationState
{
    std::filesystem::path persistentDataPath;
    // False means the next persistentDataPath() call works the folder out; a separate flag lets
    // even an empty path count as set.
    bool hasPersistentDataPath = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string deviceRegion = "US";
    std::string deviceCulture = "en-US";
    std::string version = "1.0.0";
    int targetFrameRate = -1;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    // Separate from quitRequested: Shutdown delivers the quit notice whether or not Quit was
    // called.
    bool quitDelivered = false;
    Signal<bool> pausedSignal;
    Signal<bool> focusSignal;
    Signal<> quittingSignal;
};

ApplicationState g_app;
// Outside ApplicationState because ResetForTests keeps it.
ProductIdentity g_identity;

// An empty variable counts as unset. With dataFolderName "app" the results are $XDG_DATA_HOME/app,
// then $HOME/.local/share/app, then app-data in the working folder.
std::filesystem::path DefaultDataPath()
{
    const std::string& name = g_identity.dataFolderName;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / name;
    return std::filesystem::current_path() / (name + "-data");
}

}

// Does not touch a data path that is already cached; a new dataFolderName or dataDirVariable then
// has no effect on it.
void Application::SetProductIdentity(ProductIdentity identity)
{
    g_identity = std::move(identity);
}

const ProductIdentity& Application::productIdentity()
{
    return g_identity;
}

std::optional<std::string> Application::EnvironmentValue(const std::string& variable)
{
    if (variable.empty())
        return std::nullopt;
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    // Copied because the buffer behind getenv may change when the environment does.
    return std::string(value);
}

// Resolves without a command line value, so a host that has one must resolve it and call
// SetPersistentDataPath first. The reference points into g_app and shows later changes. The folder
// itself is not created here.
const std::filesystem::path& Application::persistentDataPath()
{
    if (!g_app.hasPersistentDataPath)
    {
        g_app.persistentDataPath = ResolvePersistentDataPath(std::nullopt);
        g_app.hasPersistentDataPath = true;
    }
    return g_app.persistentDataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path)
{
    // Stored as given: unlike a resolved override, a relative path is not made absolute.
    g_app.persistentDataPath = std::move(path);
    g_app.hasPersistentDataPath = true;
}

// Only computes the path; the caller has to store it. Overrides are made absolute against the
// working folder at the time of the call, so a later change of folder does not move them.
std::filesystem::path
Application::ResolvePersistentDataPath(const std::optional<std::string>& fromCommandLine)
{
    if (fromCommandLine && !fromCommandLine->empty())
        return std::filesystem::absolute(*fromCommandLine);
    if (std::optional<std::string> fromEnvironment = EnvironmentValue(g_identity.dataDirVariable))
        return std::filesystem::absolute(*fromEnvironment);
    return DefaultDataPath();
}

bool Application::EnsurePersistentDataPath()
{
    std::error_code error;
    std::filesystem::create_directories(persistentDataPath(), error);
    // The error code decides, not the return value, since create_directories also returns false
    // when the folder already exists.
    if (error)
    {
        Debug::LogError("Cannot create the data folder " + persistentDataPath().string() + ": " +
                        error.message());
        return false;
    }
    return true;
}

RuntimePlatform Application::platform()
{
    return g_app.platform;
}

void Application::SetPlatform(RuntimePlatform platform)
{
    g_app.platform = platform;
}

std::string_view Application::PlatformName(RuntimePlatform platform)
{
    switch (platform)
    {
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

bool Application::isMobilePlatform()
{
    return g_app.platform == RuntimePlatform::Android || g_app.platform == RuntimePlatform::IPhonePlayer;
}

const std::string& Application::deviceRegion()
{
    return g_app.deviceRegion;
}

void Application::SetDeviceRegion(std::string region)
{
    g_app.deviceRegion = std::move(region);
}

const std::string& Application::deviceCulture()
{
    return g_app.deviceCulture;
}

void Application::SetDeviceCulture(std::string culture)
{
    g_app.deviceCulture = std::move(culture);
}

const std::string& Application::version()
{
    return g_app.version;
}

void Application::SetVersion(std::string version)
{
    g_app.version = std::move(version);
}

const std::string& Application::productName()
{
    return g_identity.productName;
}

int Application::targetFrameRate()
{
    return g_app.targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond)
{
    // Zero and negatives all become -1, so readers have one value to test for the default rate.
    g_app.targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}

bool Application::isPlaying()
{
    return true;
}

bool Application::isFocused()
{
    return g_app.focused;
}

bool Application::isPaused()
{
    return g_app.paused;
}

// The flag is stored first, so a handler that reads isPaused() sees the new value. Nothing
// compares it with the old one: repeating the same value delivers the notice again.
void Application::NotifyPause(bool paused)
{
    g_app.paused = paused;
    Lifecycle::ForEachActiveBehaviour([&](Behaviour& b) { b.OnApplicationPause(paused); });
    g_app.pausedSignal.Invoke(paused);
}

void Application::NotifyFocus(bool focused)
{
    g_app.focused = focused;
    Lifecycle::ForEachActiveBehaviour([&](Behaviour& b) { b.OnApplicationFocus(focused); });
    g_app.focusSignal.Invoke(focused);
}

void Application::Quit()
{
    g_app.quitRequested = true;
}

bool Application::isQuitRequested()
{
    return g_app.quitRequested;
}

void Application::Shutdown()
{
    if (!g_app.quitDelivered)
    {
        // Set before delivery, so a handler that calls Shutdown again does not start a second
        // round of notices.
        g_app.quitDelivered = true;
        Lifecycle::ForEachActiveBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
        g_app.quittingSignal.Invoke();
    }
    // Comes after the notice so that behaviours still exist to receive it, and runs on every call,
    // even when the notice was already delivered.
    SceneManager::UnloadAllImmediately();
}

Signal<bool>& Application::paused()
{
    return g_app.pausedSignal;
}

Signal<bool>& Application::focusChanged()
{
    return g_app.focusSignal;
}

Signal<>& Application::quitting()
{
    return g_app.quittingSignal;
}

// Repeats the defaults of ApplicationState by hand, so a new field or a changed default must be
// updated here too. Signals are cleared in place, which keeps references to them valid.
void Application::ResetForTests()
{
    g_app.pausedSignal.Clear();
    g_app.focusSignal.Clear();
    g_app.quittingSignal.Clear();
    g_app.hasPersistentDataPath = false;
    g_app.persistentDataPath.clear();
    g_app.platform = RuntimePlatform::LinuxPlayer;
    g_app.deviceRegion = "US";
    g_app.deviceCulture = "en-US";
    g_app.version = "1.0.0";
    g_app.targetFrameRate = -1;
    g_app.focused = true;
    g_app.paused = false;
    g_app.quitRequested = false;
    g_app.quitDelivered = false;
}

}
