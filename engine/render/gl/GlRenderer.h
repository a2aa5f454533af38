#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/gl/PngFile.h"

namespace engine
{

struct GlRendererSettings
{
    /// The TrueType font of the interface's texts.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// What the window shows where no camera draws (no camera enabled yet, e.g. while loading).
    Color emptyColor{0.19f, 0.3f, 0.47f, 1.0f};
};

/// Draws what the render and UI layers hold, with OpenGL 3.3 core, into the current context's
/// default framebuffer. Make the context current before creating it and keep it current while
/// it lives (its GL objects die with it).
///
/// Render() runs once per frame after the frame loop's render stage (so culling, particles and
/// trails are this frame's): every enabled camera drawing to the screen, by ascending depth,
/// clears as its clear flags say and draws the visible mesh renderers of its layers (material
/// colour "_Color", else "_BaseColor", else white, lit by the first enabled directional light
/// with the scene's ambient light, fogged as RenderSettings says), the enabled terrains as
/// height fields, the line renderers as camera-facing ribbons and the particle systems as
/// camera-facing quads (back to front, additive or alpha as the material's shader name says);
/// then the screen-space UI's
/// draw list on top. Mesh draws are sorted by material, so each material's values are set once.
class GlRenderer
{
public:
    explicit GlRenderer(GlRendererSettings settings = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders did not build (logged); Render then only clears.
    bool ready() const;

    /// Draws one frame into a framebuffer of `width` x `height` pixels.
    void Render(int width, int height);

    /// The frame just drawn (the back buffer, before it is shown), rows from the top.
    RgbaImage ReadFrame(int width, int height) const;

    /// Mesh draws and GL draw calls of the last Render, for tests and a debug overlay.
    int meshDrawsLastFrame() const;
    int drawCallsLastFrame() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}
