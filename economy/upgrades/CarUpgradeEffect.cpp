/*
 * Swaps a model for a wireframe that is uncovered along an axis, then brings the model back with a
 * fading emission flash. PlayUpgrade clears what an earlier reveal left, Init builds the wireframe
 * and its shader inputs, and the Reveal coroutine drives the sweep and the flash across frames.
 * Stop must come before Init and Reveal, since it gives the model back the materials and
 * visibility that Reveal then records and changes again. The hidden model, its shared materials,
 * the flash and the cancellation source are members so that Stop can undo a reveal cut short.
 */
#include "economy/upgrades/CarUpgradeEffect.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/async/Async.h"
#include "engine/async/DestroyCancellation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"
#include "services/HapticFeedback.h"

namespace snowsling
{

namespace
{

constexpr int kBarycentricChannel = 2;
// Up to this many vertices the highest index is 65534, which 16 bits hold.
constexpr int kMaxUInt16Vertices = 65535;
// Squared, so it stands for an axis length of 0.01.
constexpr float kMinAxisSqrMagnitude = 1e-4f;

}

const int CarUpgradeEffect::ProgressId = engine::Shader::PropertyToID("_Progress");
const int CarUpgradeEffect::RevealMinId = engine::Shader::PropertyToID("_RevealMin");
const int CarUpgradeEffect::RevealMaxId = engine::Shader::PropertyToID("_RevealMax");
const int CarUpgradeEffect::RevealAxisId = engine::Shader::PropertyToID("_RevealAxis");
const std::array<int, 3> CarUpgradeEffect::EmissionIds{engine::Shader::PropertyToID("_Emissive"),
                                                       engine::Shader::PropertyToID("_EmissionColor"),
                                                       engine::Shader::PropertyToID("_EMISSION_COLOR")};

void CarUpgradeEffect::PlayUpgrade()
{
    ++_plays;
    engine::MeshRenderer* model = modelRenderer.TryGet();
    if (model == nullptr)
    {
        model = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
        modelRenderer = engine::Ref<engine::MeshRenderer>(model);
    }
    if (model == nullptr)
    {
        engine::Debug::LogError(gameObject().name() + " has no renderer");
        return;
    }
    _currentConfig = effectConfig;
    if (_currentConfig == nullptr)
    {
        engine::Debug::LogWarning("CarUpgradeEffect: " + gameObject().name() +
                                  " has no effect config; the default timing is used");
        _currentConfig = std::make_shared<CarUpgradeEffectConfig>();
    }
    Stop();
    Init(*model);
    // Linked, so either Stop or the destruction of this component ends the reveal's waits. It must
    // exist before Reveal is called, which takes its token.
    _playRoutine.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource(
        {engine::GetCancellationTokenOnDestroy(*this)}));
    Reveal(_currentConfig, _playRoutine->Token()).Forget();
}

void CarUpgradeEffect::SetProgress(float progress)
{
    engine::MeshRenderer* wire = transitionRenderer.TryGet();
    if (wire == nullptr)
        return;
    // The block is kept between calls because it also carries the reveal axis and range from Init.
    _wirePropertyBlock.SetFloat(ProgressId, engine::Mathf::Clamp01(progress));
    wire->SetPropertyBlock(_wirePropertyBlock);
}

void CarUpgradeEffect::Dispose()
{
    if (engine::MeshRenderer* wire = transitionRenderer.TryGet())
        engine::Object::Destroy(wire->gameObject());
    transitionRenderer.Reset();
}

// Shared vertices are split because one vertex can hold only one barycentric corner: a quad of 4
// vertices and 6 indices becomes 6 vertices with indices 0 to 5.
std::shared_ptr<engine::Mesh> CarUpgradeEffect::BuildBarycentricMesh(const engine::Mesh& source)
{
    const std::vector<engine::Vector3>& positions = source.vertices();
    const std::vector<int>& triangles = source.triangles();
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> corners;
    std::vector<int> indices;
    vertices.reserve(triangles.size());
    corners.reserve(triangles.size());
    indices.reserve(triangles.size());
    static const std::array<engine::Vector3, 3> kCorners{engine::Vector3(1.0f, 0.0f, 0.0f),
                                                         engine::Vector3(0.0f, 1.0f, 0.0f),
                                                         engine::Vector3(0.0f, 0.0f, 1.0f)};
    int skipped = 0;
    // A trailing incomplete triple is ignored: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const bool valid =
            std::all_of(triangles.begin() + static_cast<std::ptrdiff_t>(t),
                        triangles.begin() + static_cast<std::ptrdiff_t>(t + 3), [&](int index) {
                            return index >= 0 && static_cast<std::size_t>(index) < positions.size();
                        });
        if (!valid)
        {
            ++skipped;
            continue;
        }
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(positions[static_cast<std::size_t>(triangles[t + corner])]);
            corners.push_back(kCorners[corner]);
        }
    }
    if (skipped > 0)
        engine::Debug::LogError("CarUpgradeEffect: mesh \"" + source.name() + "\" has " +
                                std::to_string(skipped) +
                                " triangles naming missing vertices; the wireframe leaves them out");
    auto mesh = std::make_shared<engine::Mesh>(source.name() + "_WireframeRuntime");
    // 21845 triangles make 65535 vertices and stay at 16 bits; one more makes 65538 and needs 32.
    mesh->SetIndexFormat(vertices.size() > static_cast<std::size_t>(kMaxUInt16Vertices)
                             ? engine::IndexFormat::UInt32
                             : engine::IndexFormat::UInt16);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    mesh->SetUVs(kBarycentricChannel, corners);
    mesh->SetBounds(source.bounds());
    return mesh;
}

void CarUpgradeEffect::OnDestroy()
{
    Stop();
    Dispose();
    _generatedWireMesh.reset();
}

void CarUpgradeEffect::Init(engine::MeshRenderer& model)
{
    _wirePropertyBlock = engine::MaterialPropertyBlock();
    Dispose();
    engine::GameObject& modelObject = model.gameObject();
    engine::GameObject& wireObject =
        engine::GameObject::Create(modelObject.name() + " Transition Renderer", &modelObject.transform());
    wireObject.transform().SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    wireObject.transform().SetLocalScale(engine::Vector3::one);
    auto& wireFilter = wireObject.AddComponent<engine::MeshFilter>();
    auto& wire = wireObject.AddComponent<engine::MeshRenderer>();
    const engine::MeshFilter* modelFilter = modelObject.GetComponent<engine::MeshFilter>();
    if (modelFilter != nullptr)
        wireFilter.SetSharedMesh(modelFilter->sharedMesh());
    if (_currentConfig->wireMaterial != nullptr)
        wire.SetSharedMaterial(_currentConfig->wireMaterial);
    wireObject.SetActive(false);
    transitionRenderer = engine::Ref<engine::MeshRenderer>(&wire);

    const std::shared_ptr<engine::Mesh>& source = wireFilter.sharedMesh();
    // The renderer is already stored here, so the reveal still runs its timing and flash, only
    // without a wireframe mesh to draw.
    if (source == nullptr)
    {
        engine::Debug::LogError("CarUpgradeEffect: the wireframe object \"" + wireObject.name() +
                                "\" has no mesh: the model's object holds no mesh to copy");
        return;
    }
    _generatedWireMesh = BuildBarycentricMesh(*source);
    wireFilter.SetSharedMesh(_generatedWireMesh);

    engine::Vector3 axis = _currentConfig->revealAxis;
    // A near-zero axis has no usable direction, so up replaces it; others are brought to length 1,
    // which makes the projections below distances in the model's local space.
    axis = axis.sqrMagnitude() <= kMinAxisSqrMagnitude ? engine::Vector3::up : axis.normalized();
    if (_currentConfig->reverseDirection)
        axis = -axis;
    const engine::Bounds& bounds = _generatedWireMesh->bounds();
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    // The bits of corner choose max or min for x, y and z: 5 (binary 101) is max x, min y, max z.
    // For bounds from -1 to 3 in y, an upward axis gives the range -1 to 3 and the reversed one -3
    // to 1.
    for (int corner = 0; corner < 8; ++corner)
    {
        const engine::Vector3 point((corner & 1) != 0 ? bounds.max().x : bounds.min().x,
                                    (corner & 2) != 0 ? bounds.max().y : bounds.min().y,
                                    (corner & 4) != 0 ? bounds.max().z : bounds.min().z);
        const float projection = engine::Vector3::Dot(point, axis);
        lowest = std::min(lowest, projection);
        highest = std::max(highest, projection);
    }
    _wirePropertyBlock.SetVector(RevealAxisId, engine::Vector4(axis.x, axis.y, axis.z, 0.0f));
    _wirePropertyBlock.SetFloat(RevealMinId, lowest);
    _wirePropertyBlock.SetFloat(RevealMaxId, highest);
    // Also hands the block filled above to the renderer.
    SetProgress(0.0f);
}

// Undoes a reveal itself instead of relying on the coroutine's last lines, which a cancelled wait
// may not reach. The tween is killed before RestoreModel so that it no longer writes colours once
// the shared materials return.
void CarUpgradeEffect::Stop()
{
    if (_playRoutine)
        _playRoutine->Cancel();
    _playRoutine.reset();
    _flash.Kill();
    RestoreModel();
    _state = State::Idle;
}

// Serves both Stop and the normal end of Reveal. Materials are put back only if the flash had
// begun; during the sweep there is only visibility to restore. Both records are cleared, so a
// second call leaves the model alone.
void CarUpgradeEffect::RestoreModel()
{
    // A reveal stopped part-way must not leave the model hidden or on its flash copies: a restart
    // would otherwise remember the copies as the model's own materials.
    if (engine::MeshRenderer* model = _hiddenModel.TryGet())
    {
        if (_sharedMaterials)
            model->SetSharedMaterials(*_sharedMaterials);
        model->SetEnabled(true);
    }
    _sharedMaterials.reset();
    _hiddenModel.Reset();
}

// Takes config by value: the coroutine outlives the PlayUpgrade call, and its own pointer keeps
// the config alive if _currentConfig changes meanwhile.
engine::Task<> CarUpgradeEffect::Reveal(std::shared_ptr<CarUpgradeEffectConfig> config,
                                        engine::CancellationToken token)
{
    engine::MeshRenderer* model = modelRenderer.TryGet();
    if (model == nullptr)
        co_return;
    _state = State::Sweeping;
    _hiddenModel = engine::Ref<engine::MeshRenderer>(model);
    model->SetEnabled(false);
    if (engine::MeshRenderer* wire = transitionRenderer.TryGet())
        wire->gameObject().SetActive(true);
    SetProgress(0.0f);
    float t = 0.0f;
    const float duration = config->duration;
    // With the default 1.25 seconds, t = 0.625 feeds 0.5 to the curve; the clamp catches a last
    // frame that overshoots. A duration of 0 or less skips the loop, and so the division, and goes
    // straight to full progress.
    while (t < duration)
    {
        co_await engine::Async::NextFrame(token);
        t += engine::Time::deltaTime();
        SetProgress(config->revealCurve.Evaluate(engine::Mathf::Clamp01(t / duration)));
    }
    SetProgress(1.0f);
    // Looked up again because the model may have been destroyed during the waits.
    model = modelRenderer.TryGet();
    if (model != nullptr)
        model->SetEnabled(true);

    _state = State::Flashing;
    HapticFeedback::Light();
    if (model != nullptr)
    {
        // Saved before materials() is called, since that puts the renderer on its own copies and
        // the originals could no longer be read from it.
        _sharedMaterials = model->sharedMaterials();
        std::vector<std::shared_ptr<engine::Material>> copies = model->materials();
        // Held by shared pointer because the tween's getter and writer must see the same colour
        // after this block has ended.
        auto colour = std::make_shared<engine::Color>(config->flickColor);
        auto write = [copies = std::move(copies), colour](engine::Color value) {
            *colour = value;
            for (const std::shared_ptr<engine::Material>& material : copies)
                if (material != nullptr)
                    for (int id : EmissionIds)
                        if (material->HasProperty(id))
                            material->SetColor(id, value);
        };
        // The flash starts at its brightest in this frame; the tween first moves in the next.
        write(config->flickColor);
        _flash =
            engine::Tween::To<engine::Color>([colour] { return *colour; }, write,
                                             engine::Color(0.0f, 0.0f, 0.0f, 1.0f), config->flickDuration)
                .SetEase(config->flickEase)
                .SetTarget(*this);
    }
    // By default the wireframe goes 0.08 seconds into the 0.25 second flash. A hold longer than
    // the flash delays the return of the shared materials as well, since the wait for the tween
    // comes after it.
    if (config->wireHoldAfterFinish > 0.0f)
        co_await engine::Async::Delay(config->wireHoldAfterFinish, engine::TimeKind::Scaled, token);
    if (engine::MeshRenderer* wire = transitionRenderer.TryGet())
        wire->gameObject().SetActive(false);
    const engine::Tweener flash = _flash;
    co_await engine::Async::WaitWhile([flash] { return flash.IsActive(); }, token);
    RestoreModel();
    _state = State::Idle;
    _playRoutine.reset();
    // Only the wireframe object goes; the generated mesh stays until a later Init replaces it or
    // OnDestroy drops it.
    Dispose();
}

}
