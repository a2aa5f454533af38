#pragma once

#include <vector>

namespace engine
{

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class TrailRenderer;

/// The render stage of the frame loop, with a null renderer. At LoopStage::Render, each
/// frame: particle systems advance (and apply their stop actions), trails record their
/// points, then every enabled camera, by ascending depth (then in the order they were
/// enabled), raises Camera::onBeginRendering and is counted as drawn; then each enabled
/// renderer's visibility is set (in the view of a drawn camera that draws its layer), and
/// the frame's Graphics draws become the last frame's. Nothing is drawn.
/// Components destroyed earlier in the frame are skipped (they leave the lists only with
/// their OnDisable at the end of the frame); a destroyed renderer is not visible.
///
/// Components register themselves while enabled; the stage joins the loop on the first
/// registration (and again after ResetAllStatics).
struct RenderSystem
{
    RenderSystem() = delete;

    /// Runs the render stage once; the frame loop calls this at LoopStage::Render.
    static void Render();

    /// Frames whose render stage ran with at least one camera, since the last reset.
    static int framesRendered();
    /// Cameras drawn in the last frame's render stage.
    static int camerasRenderedLastFrame();

    /// Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& cameras();
    /// Enabled renderers in the order they were enabled, for a renderer that draws them; a
    /// renderer destroyed this frame stays listed until the end of the frame (check IsAlive).
    static const std::vector<Renderer*>& renderers();

    /// Enabled lights in the order they were enabled, so a renderer finds its sun without a
    /// search of the scenes; a light destroyed this frame stays listed until the end of it.
    static const std::vector<Light*>& lights();

    // Registration by the components themselves (OnEnable / OnDisable).
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(ParticleSystem& system);
    static void Remove(ParticleSystem& system);
    static void Add(TrailRenderer& trail);
    static void Remove(TrailRenderer& trail);
    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    /// Lights do not join the stage to the loop: they draw nothing by themselves.
    static void Add(Light& light);
    static void Remove(Light& light);
    /// Joins the render stage to the loop (once, and again after ResetAllStatics).
    static void EnsureInLoop();

    static void ResetForTests();
};

}
