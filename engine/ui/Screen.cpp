#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine
{
namespace
{
struct ScreenState
{
    int width = 1080;
    int height = 1920;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    float dpi = 440.0f;
    bool registered = false;
};

ScreenState g_screen;

void ResetScreen()
{
    g_screen = ScreenState{};
    g_screen.registered = true;
}

ScreenState& State()
{
    if (!g_screen.registered)
    {
        g_screen.registered = true;
        RegisterStaticReset(&ResetScreen);
    }
    return g_screen;
}
}

int Screen::width()
{
    return State().width;
}

int Screen::height()
{
    return State().height;
}

Rect Screen::safeArea()
{
    return State().safeArea;
}

float Screen::dpi()
{
    return State().dpi;
}

void Screen::SetSize(int width, int height)
{
    ScreenState& s = State();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area)
{
    State().safeArea = area;
}

void Screen::SetDpi(float dpi)
{
    State().dpi = dpi;
}

}
