/*
 * Holds one shared set of screen values that the getters read and the setters overwrite.
 */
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
};

ProcessState<ScreenState> g_screen;
}

int Screen::width()
{
    return g_screen->width;
}

int Screen::height()
{
    return g_screen->height;
}

Rect Screen::safeArea()
{
    return g_screen->safeArea;
}

float Screen::dpi()
{
    return g_screen->dpi;
}

void Screen::SetSize(int width, int height)
{
    ScreenState& s = *g_screen;
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    // Built from the raised sizes, so SetSize(0, 500) gives a 1 x 500 safe area. A custom safe
    // area has to be set after the size, or this overwrites it.
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area)
{
    g_screen->safeArea = area;
}

void Screen::SetDpi(float dpi)
{
    g_screen->dpi = dpi;
}

}
