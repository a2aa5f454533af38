/*
 * Runs one rope per frame, from its end points and settings to a drawn tube. Update copies the
 * settings into a RopeData, works out where the sag point should hang and asks the sleep
 * controller whether anything still moves; if so it steps the spring, rebuilds the mesh and
 * records the inputs for the next comparison. That recording comes last, because the sleep test
 * must see the previous frame's values. The point setters all go through HandlePointReassigned, so
 * a new point wakes the rope.
 */
#include "level/ropes/Rope.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace snowsling
{

void Rope::Awake()
{
    SetUp();
}

void Rope::SetUp()
{
    auto* filter = gameObject().GetComponent<engine::MeshFilter>();
    if (filter == nullptr)
        filter = &gameObject().AddComponent<engine::MeshFilter>();
    if (gameObject().GetComponent<engine::MeshRenderer>() == nullptr)
        gameObject().AddComponent<engine::MeshRenderer>();
    _renderer.SetupMesh(*filter);
    // Both ends are dereferenced to find the target, so a rope still missing one is left unplaced
    // here.
    if (AreEndPointsValid())
        _physics.Initialize(RopePhysics::CalculateTargetMidPoint(
            _startPoint.TryGet()->position(), _endPoint.TryGet()->position(), GetCurrentData()));
}

void Rope::OnEnable()
{
    _sleepController.WakeUp();
}

void Rope::OnDisable()
{
    _renderer.Dispose();
}

void Rope::OnDestroy()
{
    _renderer.Dispose();
}

void Rope::SetStartPoint(engine::Transform* point, bool instantAssign)
{
    _startPoint = engine::Ref<engine::Transform>(point);
    HandlePointReassigned(instantAssign);
}

void Rope::SetMidPoint(engine::Transform* point, bool instantAssign)
{
    _midPoint = engine::Ref<engine::Transform>(point);
    HandlePointReassigned(instantAssign);
}

void Rope::SetEndPoint(engine::Transform* point, bool instantAssign)
{
    _endPoint = engine::Ref<engine::Transform>(point);
    HandlePointReassigned(instantAssign);
}

void Rope::RecalculateRope()
{
    HandlePointReassigned(true);
}

void Rope::HandlePointReassigned(bool instantAssign)
{
    // Without instantAssign the sag point keeps its place and speed, and springs over to the new
    // target during the following updates.
    if (instantAssign && AreEndPointsValid())
        _physics.Snap(RopePhysics::CalculateTargetMidPoint(_startPoint.TryGet()->position(),
                                                           _endPoint.TryGet()->position(), GetCurrentData()));
    _sleepController.WakeUp();
}

void Rope::SetMaterial(std::shared_ptr<engine::Material> material)
{
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetSharedMaterial(std::move(material));
}

RopeData Rope::GetCurrentData() const
{
    RopeData data;
    data.LinePoints = _linePoints;
    data.RadialDivisions = _radialDivision;
    data.Width = _ropeWidth;
    data.Length = _ropeLength;
    data.Stiffness = _stiffness;
    data.Damping = _damping;
    data.TilingPerMeter = _tilingPerMeter;
    data.MidPointWeight = _midPointWeight;
    data.MidPointPosition = _midPointPosition;
    return data;
}

bool Rope::AreEndPointsValid() const
{
    return _startPoint.TryGet() != nullptr && _endPoint.TryGet() != nullptr;
}

void Rope::Update()
{
    if (!gameObject().scene().isLoaded() || !AreEndPointsValid())
    {
        // The vertex count test makes the clearing happen once, not on every frame the rope has
        // nothing to show.
        if (const auto& mesh = _renderer.mesh(); mesh && mesh->vertexCount() > 0)
            _renderer.ClearMesh();
        return;
    }

    const RopeData data = GetCurrentData();
    const engine::Vector3 start = _startPoint.TryGet()->position();
    const engine::Vector3 end = _endPoint.TryGet()->position();
    const engine::Vector3 target = RopePhysics::CalculateTargetMidPoint(start, end, data);

    if (_sleepController.CheckIfShouldSleep(start, end, _otherPhysicsFactors, data, _physics, target))
    {
        if (_sleepController.IsSleeping)
            return;
        // Falling asleep takes one last draw, so the mesh shows the sag point where it stopped.
        // Later sleeping frames return above and leave the recorded inputs alone, so slow drift
        // adds up against them until it wakes the rope.
        _sleepController.Sleep();
        _physics.ResetVelocity();
        RenderRope(data, start, end);
        return;
    }

    _sleepController.WakeUp();
    // A steady push settles where the spring balances it, at push / (0.02 * stiffness) from the
    // target: with stiffness 350, a push of 7 holds the sag point 1 unit away.
    _physics.Simulate(target, _otherPhysicsFactors, data.Stiffness, data.Damping, engine::Time::deltaTime());
    RenderRope(data, start, end);
    _sleepController.UpdatePreviousState(start, end, _otherPhysicsFactors, data);
}

void Rope::RenderRope(const RopeData& data, const engine::Vector3& start, const engine::Vector3& end)
{
    _renderer.GenerateAndApplyMesh(transform().worldToLocalMatrix(), data, _midPoint.TryGet(), start,
                                   _physics.CurrentValue, end);
    OnPointsChanged.Invoke();
}

}
