#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine
{
class Material;
class Transform;
}

namespace snowsling
{

class AudioClipAsset;
class FinishFX;
class FinishFirework;

/// The finish line of a level and its effects: confetti on the ground around the vehicle,
/// fireworks above it, and a finish-line material that glows from where the vehicle crossed.
class LevelFinish
{
public:
    /// The layer mask the confetti rays land on (layer 0, the ground).
    static constexpr int kConfettiGroundMask = 1;
    /// Confetti rays start this far above the vehicle and reach twice as far down.
    static constexpr float kConfettiRayHeight = 100.0f;
    static constexpr float kConfettiRayLength = 200.0f;
    /// Fireworks go off this high above the vehicle (a random height in the range).
    static constexpr float kFireworkMinHeight = 15.0f;
    static constexpr float kFireworkMaxHeight = 30.0f;
    /// Seconds the glow takes to spread from the crossing point.
    static constexpr float kGlowDuration = 3.0f;

    /// Collects the finish effects among root's children in hierarchy order: the fireworks, and
    /// every other effect as ground confetti.
    void Init(engine::Transform& root);
    /// Stops the glow and resets the finish-line material.
    void Restart();
    /// The vehicle crossed the finish at position: glow from there, the finish sound, confetti
    /// on the ground and fireworks above, each effect after its per-effect delay.
    void Play(const engine::Vector3& position);
    /// World z of the finish line (0 without one).
    float Position() const;
    /// The finish line's renderer material, taken once. Without a finish line a scene object
    /// named "finishline" stands in (an error says so); without either there is none.
    std::shared_ptr<engine::Material> FinishMaterial();

    void SetFinishLine(engine::Transform* finishLine);
    void SetFinishSound(std::shared_ptr<AudioClipAsset> sound) { _finishSound = std::move(sound); }
    void SetPerGroundConfettiDelay(float seconds) { _perGroundConfettiDelay = seconds; }
    void SetPerFireworksDelay(float seconds) { _perFireworksDelay = seconds; }

    const std::vector<engine::Ref<FinishFX>>& GroundConfettis() const { return _groundConfettis; }
    const std::vector<engine::Ref<FinishFirework>>& Fireworks() const { return _fireworks; }

private:
    /// Where each effect was laid out, read at the first play: every play places the effects
    /// from their layout, so a second finish on the same level does not shift them again.
    struct Layout
    {
        std::vector<engine::Vector3> groundConfettis;
        std::vector<engine::Vector3> fireworks;
    };

    void PlaceEffects(const engine::Vector3& position);

    std::shared_ptr<AudioClipAsset> _finishSound;
    engine::Ref<engine::Transform> _finishline;
    std::vector<engine::Ref<FinishFX>> _groundConfettis;
    float _perGroundConfettiDelay = 0.1f;
    std::vector<engine::Ref<FinishFirework>> _fireworks;
    float _perFireworksDelay = 0.1f;
    std::shared_ptr<engine::Material> _finishMaterial;
    engine::Tweener _finishFade;
    std::optional<Layout> _layout;
};

}
