#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "economy/upgrades/CarUpgradeEffectConfig.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/tween/Tweener.h"

namespace engine
{
class Material;
class Mesh;
class MeshRenderer;
}

namespace snowsling
{

/// The reveal of one new car part when its tier is applied with effects: the part's model is
/// hidden while a wireframe copy of its mesh is uncovered along an axis over `duration`, then the
/// model returns with an emission flash that fades from `flickColor` to black.
///
/// Each PlayUpgrade builds a fresh wireframe object ("<model> Transition Renderer", a child of
/// the model's object) with a barycentric copy of the model's mesh; the sweep writes "_Progress"
/// into that renderer's property block once per frame (scaled time, counted from the frame after
/// the request), and the flash writes the colour into the model's own material copies, whose
/// shared materials come back when the flash ends. A second PlayUpgrade starts over; stopping a
/// reveal (restart or destruction) gives the model back its shared materials and shows it.
/// Game thread only.
class CarUpgradeEffect : public engine::Behaviour
{
public:
    enum class State
    {
        Idle,
        Sweeping,
        Flashing
    };

    /// Property ids of the wire material's inputs ("_Progress", "_RevealMin", "_RevealMax",
    /// "_RevealAxis") and of the emission colours ("_Emissive", "_EmissionColor",
    /// "_EMISSION_COLOR", written in this order). Property ids are stateless hashes, so they are
    /// safe to compute during static initialisation.
    static const int ProgressId;
    static const int RevealMinId;
    static const int RevealMaxId;
    static const int RevealAxisId;
    static const std::array<int, 3> EmissionIds;

    /// Plays the reveal once, restarting a running one. Without a model renderer (none set and
    /// none below) logs "<object> has no renderer" and shows nothing.
    virtual void PlayUpgrade();
    /// Writes clamp01(progress) as "_Progress" of the wireframe renderer (nothing without one).
    void SetProgress(float progress);
    /// Destroys the wireframe renderer's object when there is one.
    void Dispose();

    /// Splits every triangle of `source` into three vertices of its own (in triangle order),
    /// with barycentric corners (1,0,0), (0,1,0), (0,0,1) in texture channel 2; named
    /// "<source>_WireframeRuntime", 32-bit indices above 65,535 vertices, the source's bounds.
    static std::shared_ptr<engine::Mesh> BuildBarycentricMesh(const engine::Mesh& source);

    State state() const { return _state; }
    /// How many reveals were asked for since creation.
    int plays() const { return _plays; }
    /// The wireframe renderer while a reveal runs, else null.
    engine::MeshRenderer* TransitionRenderer() const { return transitionRenderer.TryGet(); }
    const std::shared_ptr<engine::Mesh>& GeneratedWireMesh() const { return _generatedWireMesh; }

    void OnDestroy() override;

    /// Null: the defaults of CarUpgradeEffectConfig, with a warning.
    std::shared_ptr<CarUpgradeEffectConfig> effectConfig;
    /// The part's renderer, whose object holds the part's mesh; null: the first mesh renderer below.
    engine::Ref<engine::MeshRenderer> modelRenderer;

private:
    void Init(engine::MeshRenderer& model);
    void Stop();
    void RestoreModel();
    engine::Task<> Reveal(std::shared_ptr<CarUpgradeEffectConfig> config, engine::CancellationToken token);

    engine::Ref<engine::MeshRenderer> transitionRenderer;
    std::shared_ptr<engine::Mesh> _generatedWireMesh;
    engine::MaterialPropertyBlock _wirePropertyBlock;
    std::optional<engine::CancellationTokenSource> _playRoutine;
    std::shared_ptr<CarUpgradeEffectConfig> _currentConfig;
    engine::Tweener _flash;
    /// The model's shared materials while the flash writes into its own copies.
    std::optional<std::vector<std::shared_ptr<engine::Material>>> _sharedMaterials;
    engine::Ref<engine::MeshRenderer> _hiddenModel;
    State _state = State::Idle;
    int _plays = 0;
};

}
