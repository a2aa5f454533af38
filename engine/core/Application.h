#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace engine
{

enum class RuntimePlatform
{
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer
};

/// The names under which the host program runs: the engine takes its folders and environment
/// variables from here instead of knowing the product. The defaults are neutral; a program sets
/// its own once, at start, before anything reads a folder.
struct ProductIdentity
{
    /// What `Application::productName()` reports.
    std::string productName = "App";
    /// The persistent data folder's name under the user's data folder; "<name>-data" in the
    /// working folder when there is no home.
    std::string dataFolderName = "app";
    /// The environment variable that overrides the persistent data folder; empty: none is read.
    std::string dataDirVariable;
    /// The environment variable that names the resources folder; empty: none is read.
    std::string resourcesDirVariable;
    /// The resources folder when neither `Resources::SetRoot` nor the variable names one; a
    /// relative path is taken from the working folder.
    std::filesystem::path defaultResourcesDir = "assets/resources";
};

/// The running application: its folders, platform facts and notices.
struct Application
{
    /// Replaces the product's names. Resets keep them: they describe the program, not a run.
    static void SetProductIdentity(ProductIdentity identity);
    static const ProductIdentity& productIdentity();
    /// The value of an environment variable such as the identity's; nullopt when the name is
    /// empty or the variable is unset or empty.
    static std::optional<std::string> EnvironmentValue(const std::string& variable);

    /// Where the game keeps what it writes. Defaults to the user's data folder
    /// ($XDG_DATA_HOME/<dataFolderName>, else ~/.local/share/<dataFolderName>); made on use.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    /// The folder chosen from a --data-dir value, else the identity's data-folder variable,
    /// else the default.
    static std::filesystem::path ResolvePersistentDataPath(const std::optional<std::string>& fromCommandLine);
    /// Makes the persistent folder if missing; false (with an error logged) when it cannot.
    static bool EnsurePersistentDataPath();

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static std::string_view PlatformName(RuntimePlatform platform);
    static bool isMobilePlatform();
    static bool isEditor() { return false; }

    /// The device's region as a two-letter country code ("US" by default).
    static const std::string& deviceRegion();
    static void SetDeviceRegion(std::string region);
    /// The device's culture name ("en-US" by default). Text formatting does not follow
    /// it: the game formats with the invariant culture unless told otherwise.
    static const std::string& deviceCulture();
    static void SetDeviceCulture(std::string culture);

    static const std::string& version();
    static void SetVersion(std::string version);
    static const std::string& productName();

    /// -1 means the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static bool isPlaying();
    static bool isFocused();
    static bool isPaused();

    /// Delivers a pause notice to every enabled and active behaviour, then to the signal.
    static void NotifyPause(bool paused);
    /// Delivers a focus notice to every enabled and active behaviour, then to the signal.
    static void NotifyFocus(bool focused);
    /// Asks the host to end the program after the current frame.
    static void Quit();
    static bool isQuitRequested();
    /// Delivers the quit notice (behaviours, then the signal) once, then unloads every scene.
    static void Shutdown();

    static Signal<bool>& paused();
    static Signal<bool>& focusChanged();
    static Signal<>& quitting();

    static void ResetForTests();
};

}
