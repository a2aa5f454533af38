#pragma once

#include <memory>
#include <string>

namespace engine
{

class DesktopInput;

struct SdlWindowSettings
{
    std::string title = "Game";
    /// In the window system's units; the drawable may have more pixels (high-density display).
    int width = 540;
    int height = 960;
    /// Wait for the display's refresh when showing a frame.
    bool vsync = true;
    bool resizable = true;
};

/// A desktop window with an OpenGL 3.3 core context made current on the calling thread. SDL's
/// video part is started by Open and stopped when the last window closes.
class SdlWindow
{
public:
    /// Null when there is no display or no OpenGL 3.3 (the reason in `error`, nothing logged:
    /// the caller decides whether that is an error or a fallback).
    static std::unique_ptr<SdlWindow> Open(const SdlWindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Hands every waiting event to `input` (mouse, keys, resizes) and tells it the window's
    /// size first; false once the window was asked to close.
    bool PumpEvents(DesktopInput& input);
    /// Shows the frame drawn since the last call.
    void Present();

    int pixelWidth() const;
    int pixelHeight() const;
    /// "3.3 (Core Profile) Mesa ..." and the renderer's name, for the log.
    std::string glDescription() const;

private:
    SdlWindow() = default;
    struct State;
    std::unique_ptr<State> _state;
};

}
