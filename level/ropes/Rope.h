#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"
#include "gameplay/slingshot/ISlingshotBand.h"
#include "level/ropes/RopeData.h"
#include "level/ropes/RopePhysics.h"
#include "level/ropes/RopeRenderer.h"
#include "level/ropes/RopeSleepController.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

/// A cheap elastic cord between two points, drawn as a tube: one sag point follows a damped
/// spring toward where the rope should hang, and the tube is laid along a rational quadratic
/// Bezier curve through the ends with the sag point as its middle control point. When nothing
/// moves the rope sleeps: no simulation, no mesh work. The slingshot's band is a rope, pushed
/// every frame through SetOtherPhysicsFactors.
///
/// Needs a MeshFilter and a MeshRenderer on its object (added when missing at wake). Each frame
/// (Update) it simulates and redraws unless asleep; a rope outside a loaded scene or without
/// both ends shows nothing. Disabling or destroying it releases its buffers and its mesh; it
/// makes them again when it next draws. Game thread only.
class Rope : public engine::Behaviour, public ISlingshotBand
{
public:
    void SetStartPoint(engine::Transform* point, bool instantAssign);
    void SetMidPoint(engine::Transform* point, bool instantAssign);
    void SetEndPoint(engine::Transform* point, bool instantAssign);
    /// Snaps the sag point to where the rope should hang now, and wakes the rope.
    void RecalculateRope();

    void SetWidth(float width) override { _ropeWidth = width; }
    void SetDamping(float damping) override { _damping = damping; }
    void SetOtherPhysicsFactors(const engine::Vector3& push) override { _otherPhysicsFactors = push; }
    /// The MeshRenderer's shared material.
    void SetMaterial(std::shared_ptr<engine::Material> material) override;

    const engine::Vector3& OtherPhysicsFactors() const { return _otherPhysicsFactors; }
    RopeData GetCurrentData() const;
    bool AreEndPointsValid() const;
    bool IsSleeping() const { return _sleepController.IsSleeping; }
    const RopePhysics& Physics() const { return _physics; }
    const RopeRenderer& Renderer() const { return _renderer; }

    /// Raised after every redraw.
    engine::Signal<> OnPointsChanged;

    // Settings (editor values).
    int _linePoints = 15;
    int _radialDivision = 8;
    float _ropeWidth = 0.1f;
    float _ropeLength = 15.0f;
    float _stiffness = 350.0f;
    float _damping = 15.0f;
    float _tilingPerMeter = 1.0f;
    float _midPointWeight = 1.0f;
    float _midPointPosition = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetUp();
    void HandlePointReassigned(bool instantAssign);
    void RenderRope(const RopeData& data, const engine::Vector3& start, const engine::Vector3& end);

    engine::Ref<engine::Transform> _startPoint;
    engine::Ref<engine::Transform> _midPoint;
    engine::Ref<engine::Transform> _endPoint;
    RopePhysics _physics;
    RopeRenderer _renderer;
    RopeSleepController _sleepController;
    engine::Vector3 _otherPhysicsFactors;
};

}
