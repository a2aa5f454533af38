/*
 * Stages the end of a run: Init sorts the effects into confetti and fireworks, and Play marks the
 * crossing point on the finish material, moves the effects around it, starts them one after
 * another and then runs the glow. Play and Restart both get the material through FinishMaterial(),
 * which caches it and may also find a lost finish line. Effects are placed from a layout whose
 * indices match the two effect lists.
 */
#include "gameplay/levels/LevelFinish.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Virtual.h"
#include "gameplay/levels/FinishFX.h"
#include "gameplay/levels/FinishFirework.h"
#include "services/AudioExtension.h"

namespace snowsling
{
namespace
{

constexpr const char* kContactPosition = "_ContactPosition";
constexpr const char* kContactThreshold = "_ContactThreshold";
constexpr const char* kContactSmoothness = "_ContactSmothenss";

template <typename T>
std::vector<engine::Vector3> PositionsOf(const std::vector<engine::Ref<T>>& effects)
{
    std::vector<engine::Vector3> positions;
    positions.reserve(effects.size());
    // A missing effect still gets an entry, so that positions and effects keep the same indices.
    for (const engine::Ref<T>& effect : effects)
        positions.push_back(effect ? effect->Position() : engine::Vector3::zero);
    return positions;
}

}

void LevelFinish::Init(engine::Transform& root)
{
    _groundConfettis.clear();
    _fireworks.clear();
    // The old layout was indexed by the lists just cleared, so the next play has to measure again.
    _layout.reset();
    for (FinishFX* effect : root.gameObject().GetComponentsInChildren<FinishFX>())
    {
        // Fireworks are FinishFX too, so the cast is what keeps them out of the confetti list.
        if (auto* firework = dynamic_cast<FinishFirework*>(effect))
            _fireworks.emplace_back(firework);
        else
            _groundConfettis.emplace_back(effect);
    }
}

void LevelFinish::Restart()
{
    // Killed first, or a running glow would write its next values over the reset ones.
    _finishFade.Kill();
    if (const std::shared_ptr<engine::Material> material = FinishMaterial())
    {
        material->SetVector(kContactPosition, engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        material->SetFloat(kContactThreshold, 0.0f);
        material->SetFloat(kContactSmoothness, 1.0f);
    }
}

void LevelFinish::Play(const engine::Vector3& position)
{
    const std::shared_ptr<engine::Material> material = FinishMaterial();
    if (material)
        material->SetVector(kContactPosition, engine::Vector4(position.x, position.y, position.z, 0.0f));
    _finishFade.Kill();
    AudioExtension::Play(_finishSound.get());

    // Effects are moved before they start, because each plays its sound at the position it has
    // then.
    PlaceEffects(position);
    // The delay follows the index: at 0.1 s the effects start at 0, 0.1 and 0.2 s, and a destroyed
    // one leaves its slot empty.
    for (std::size_t i = 0; i < _groundConfettis.size(); ++i)
    {
        if (FinishFX* confetti = _groundConfettis[i].TryGetAlive())
            confetti->Play(static_cast<float>(i) * _perGroundConfettiDelay);
    }
    for (std::size_t i = 0; i < _fireworks.size(); ++i)
    {
        if (FinishFirework* firework = _fireworks[i].TryGetAlive())
            firework->Play(static_cast<float>(i) * _perFireworksDelay);
    }

    if (!material)
        return;
    // The glow holds the material, not the level: a level left mid-glow leaves a harmless tween.
    _finishFade = engine::Virtual::Float(0.0f, 1.0f, kGlowDuration, [material](float value) {
        // Threshold runs from 0 to 20 and smoothness from 1 to 20, so halfway they are 10 and
        // 10.5. The start equals the state Restart() sets.
        const float v = engine::Mathf::Clamp01(value);
        material->SetFloat(kContactThreshold, v * 20.0f);
        material->SetFloat(kContactSmoothness, v * 19.0f + 1.0f);
    });
}

float LevelFinish::Position() const
{
    return _finishline ? _finishline->position().z : 0.0f;
}

std::shared_ptr<engine::Material> LevelFinish::FinishMaterial()
{
    if (_finishMaterial)
        return _finishMaterial;
    if (!_finishline)
    {
        engine::GameObject* found = engine::GameObject::Find("finishline");
        if (found == nullptr)
        {
            engine::Debug::LogError("Lost _finishline, prevent white screen crush");
            return nullptr;
        }
        engine::Debug::LogError("Lost _finishline, manual refresh");
        _finishline = &found->transform();
    }
    if (engine::Renderer* renderer = _finishline->gameObject().GetComponent<engine::Renderer>())
        _finishMaterial = renderer->material();
    return _finishMaterial;
}

void LevelFinish::SetFinishLine(engine::Transform* finishLine)
{
    _finishline = finishLine;
    // The cached material belongs to the previous line; dropping it makes FinishMaterial() read
    // the new one.
    _finishMaterial.reset();
}

void LevelFinish::PlaceEffects(const engine::Vector3& position)
{
    if (!_layout)
        _layout = Layout{PositionsOf(_groundConfettis), PositionsOf(_fireworks)};
    const float lineX = _finishline ? _finishline->position().x : 0.0f;
    // Effects move sideways with the vehicle but keep their laid-out z: with the line at x 10 and
    // a crossing at x 14, dx is 4 and an effect laid at -6 goes to -2.
    const float dx = position.x - lineX;
    for (std::size_t i = 0; i < _groundConfettis.size(); ++i)
    {
        FinishFX* confetti = _groundConfettis[i].TryGetAlive();
        if (confetti == nullptr)
            continue;
        const engine::Vector3& laid = _layout->groundConfettis[i];
        // For a vehicle at y 5 the ray runs from 105 down to -95. If it hits no ground, the
        // confetti stays where it was.
        const engine::Vector3 origin(dx + laid.x, position.y + kConfettiRayHeight, laid.z);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(origin, engine::Vector3::down, hit, kConfettiRayLength,
                                     kConfettiGroundMask))
            confetti->SetPosition(hit.point);
    }
    for (std::size_t i = 0; i < _fireworks.size(); ++i)
    {
        FinishFirework* firework = _fireworks[i].TryGetAlive();
        if (firework == nullptr)
            continue;
        const engine::Vector3& laid = _layout->fireworks[i];
        firework->SetPosition(engine::Vector3(
            dx + laid.x, position.y + engine::Random::Range(kFireworkMinHeight, kFireworkMaxHeight), laid.z));
    }
}

}
