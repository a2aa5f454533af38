/*
 * Opens an SDL window with an OpenGL 3.3 core context and feeds its events to a DesktopInput. Open
 * builds the window step by step, and a failure at any step returns null with a reason in error.
 * After that, PumpEvents drains the event queue and tells whether the window should stay open, and
 * Present shows the drawn frame. The window and context live in State and are released by the
 * destructor, even when Open got only part of the way.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include "engine/platform/sdl/DesktopInput.h"

namespace engine
{

struct SdlWindow::State
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Whether PumpEvents has passed on the initial size yet.
    bool sizeSent = false;
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowSettings& settings, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // These attributes must be set before the window is created, because SDL uses them to choose
    // its pixel format and later its context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<SdlWindow> result(new SdlWindow());
    // With the state in place first, every early return below lets the destructor release whatever
    // has been created so far.
    result->_state = std::make_unique<State>();
    State& s = *result->_state;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (s.window == nullptr)
    {
        // The message is copied before the return destroys the window object, so cleanup calls
        // cannot replace SDL's error text.
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr)
    {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return result;
}

SdlWindow::~SdlWindow()
{
    if (!_state)
        return;
    // The context goes before the window it was created for. Either may be null when Open stopped
    // early.
    if (_state->context != nullptr)
        SDL_GL_DeleteContext(_state->context);
    if (_state->window != nullptr)
        SDL_DestroyWindow(_state->window);
    // SDL's video part stays up until the process ends. Quitting it closes the display, which
    // unloads the GL driver while the driver's own allocations are still held by its globals; a
    // leak checker then reports them as leaks of a vanished module that no suppression can name.
}

int SdlWindow::pixelWidth() const
{
    int width = 0;
    // The drawable size is in pixels and can exceed the window size, since the window allows
    // high-density displays.
    SDL_GL_GetDrawableSize(_state->window, &width, nullptr);
    return width;
}

int SdlWindow::pixelHeight() const
{
    int height = 0;
    SDL_GL_GetDrawableSize(_state->window, nullptr, &height);
    return height;
}

std::string SdlWindow::glDescription() const
{
    // glGetString returns null when it fails, for example with no current context; the text then
    // shows "?" in that place.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + ", " + (renderer != nullptr ? renderer : "?");
}

bool SdlWindow::PumpEvents(DesktopInput& input)
{
    State& s = *_state;
    // Sends both sizes together, because DesktopInput derives its scale from their ratio.
    auto sendSize = [&] {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(s.window, &w, &h);
        input.SetWindowSize(w, h, pixelWidth(), pixelHeight());
    };
    // The first pump sends the size before handling events. Until then DesktopInput has a pixel
    // height of 0, and a pointer at y 100 would land at -100.
    if (!s.sizeSent)
    {
        sendSize();
        s.sizeSent = true;
    }
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            // The loop goes on after a quit, so events still queued reach the input before false
            // is returned.
            open = false;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this event for resizes by the user and by the program alike. Losing focus
            // releases everything held, as the key-up may go to another window.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                sendSize();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input.ReleaseAll();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The keycode follows the keyboard layout, matching the SDLK values in the key table.
            input.OnKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.OnPointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.OnPointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            input.OnPointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        default:
            break;
        }
    }
    return open;
}

void SdlWindow::Present()
{
    // With vsync on, this call may wait for the display's refresh.
    SDL_GL_SwapWindow(_state->window);
}

}
