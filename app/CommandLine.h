#pragma once

#include <optional>
#include <string>
#include <vector>

namespace snowsling::app
{

/// What the command line asked for. Unknown options are errors, so a typo never runs
/// the game with defaults silently.
struct CommandLine
{
    static constexpr long long kScreenshotFrames = 60;
    static constexpr int kMaxWindowSide = 8192;

    std::string command; // "play", "sim", "help"
    std::optional<long long> frames;
    std::optional<long long> runs;
    std::optional<unsigned> seed;
    std::optional<std::string> dataDir;
    /// --dev (true) or --no-dev (false): stored as the developer-mode flag before start-up, so it
    /// also holds for later runs; absent leaves the stored flag as it is.
    std::optional<bool> dev;
    /// play: the window's size (--width, --height), 1..8192 each.
    std::optional<int> width;
    std::optional<int> height;
    /// play: after the frames (--frames, default kScreenshotFrames) the last is written here as a
    /// PNG and the game exits.
    std::optional<std::string> screenshot;
    std::string error; // non-empty when parsing failed

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}
