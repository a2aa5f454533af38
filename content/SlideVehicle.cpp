#include "content/SlideVehicle.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Boxes.h"
#include "content/SlideVehicleConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerPhysicsBody.h"
#include "gameplay/player/modules/PlayerRigidbodyStateModule.h"
#include "gameplay/vehicle/GroundChecker.h"
#include "level/files/LevelLayers.h"

namespace snowsling
{

void SlideVehicle::Register()
{
    engine::Templates::Register(std::string(kTemplateName), [](engine::GameObject& root) {
        const std::shared_ptr<const SlideVehicleConfig> loaded =
            engine::Resources::Load<SlideVehicleConfig>(SlideVehicleConfig::kPath);
        Build(root, loaded != nullptr ? *loaded : SlideVehicleConfig{});
    });
}

namespace
{

// Where the colliders sit, shared by the colliders and the model drawn in their shapes.
engine::Vector3 HullCentre(const SlideVehicleConfig& config)
{
    return {0.0f, 2.0f * config.runnerRadius + config.hullSize.y * 0.5f, 0.0f};
}

engine::Vector3 RunnerCentre(const SlideVehicleConfig& config, float side)
{
    return {side * config.runnerSpacing * 0.5f, config.runnerRadius, 0.0f};
}

}

// What the player sees of the slide: a red body on two dark runners, the shapes of its
// colliders. The car's model comes with the vehicle step.
void SlideVehicle::AddModel(engine::GameObject& root, const SlideVehicleConfig& config)
{
    engine::GameObject& model = engine::GameObject::Create("Model", &root.transform());
    model.SetLayer(LevelLayers::Player);
    const float runnerRadius = config.runnerRadius;
    AddBox(model, "Body", config.hullSize, HullCentre(config),
           ColouredMaterial(engine::Color(0.85f, 0.15f, 0.12f, 1.0f)));
    const auto runnerMaterial = ColouredMaterial(engine::Color(0.15f, 0.15f, 0.18f, 1.0f));
    for (const float side : {-1.0f, 1.0f})
    {
        AddBox(model, side < 0.0f ? "RunnerLeft" : "RunnerRight",
               {2.0f * runnerRadius, 2.0f * runnerRadius, config.hullSize.z}, RunnerCentre(config, side),
               runnerMaterial);
    }
}

void SlideVehicle::Build(engine::GameObject& root, const SlideVehicleConfig& config)
{
    root.SetLayer(LevelLayers::Player);

    engine::PhysicMaterial material;
    material.name = "Sled";
    material.dynamicFriction = config.hullFriction;
    material.staticFriction = config.hullFriction;
    // The runners' friction is the ride's, whatever the ground's (snow is 0.6).
    material.frictionCombine = engine::PhysicMaterialCombine::Minimum;
    // Two capsule runners carry the box: round undersides glide over the terrain's triangle
    // edges, where a box's edges catch; contacts still apart are dropped, so the seams of the
    // terrain's cells do not make the vehicle hop.
    const float runnerRadius = config.runnerRadius;
    std::vector<engine::Collider*> colliders;
    for (const float side : {-1.0f, 1.0f})
    {
        engine::CapsuleCollider& runner = root.AddComponent<engine::CapsuleCollider>();
        runner.SetDirection(2);
        runner.SetRadius(runnerRadius);
        runner.SetHeight(config.hullSize.z);
        runner.SetCenter(RunnerCentre(config, side));
        runner.SetSharedMaterial(material);
        runner.SetDropPositiveSeparationContacts(true);
        colliders.push_back(&runner);
    }
    engine::BoxCollider& hull = root.AddComponent<engine::BoxCollider>();
    hull.SetSize(config.hullSize);
    hull.SetCenter(HullCentre(config));
    hull.SetSharedMaterial(material);
    hull.SetDropPositiveSeparationContacts(true);
    colliders.push_back(&hull);

    engine::RigidbodySettings settings;
    settings.mass = config.mass;
    settings.drag = config.drag;
    settings.angularDrag = config.angularDrag;
    engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>(settings);
    // The mass sits where the runners touch the ground: friction there then cannot tip the box
    // onto its nose, and a body held in x and z on the slingshot stays exactly at its seat.
    body.SetCenterOfMass(config.centerOfMass);

    AddModel(root, config);

    engine::GameObject& checkerObject = engine::GameObject::Create("GroundChecker", &root.transform());
    checkerObject.SetLayer(LevelLayers::Player);
    GroundChecker& checker = checkerObject.AddComponent<GroundChecker>();
    checker.SetGroundLayerMask(engine::LayerMask{LevelLayers::GroundMask});
    checker.SetRadius(config.groundCheckRadius);

    PlayerPhysicsBody& physicsBody = root.AddComponent<PlayerPhysicsBody>();
    physicsBody.SetGroundChecker(&checker);
    physicsBody.SetPlayerLayerMask(engine::LayerMask{1 << LevelLayers::Player});

    PlayerController& controller = root.AddComponent<PlayerController>();
    controller.SetGroundChecker(&checker);
    controller.SetStopSpeedThreshold(config.stopSpeedThreshold);
    controller.SetColliders(colliders);

    engine::GameObject& modules = engine::GameObject::Create("Modules", &root.transform());
    modules.SetLayer(LevelLayers::Player);
    modules.AddComponent<PlayerRigidbodyStateModule>().SetAngularDrags(
        config.angularDrag, config.airborneAngularDrag, config.trickAngularDrag, config.crashAngularDrag);
}

}
