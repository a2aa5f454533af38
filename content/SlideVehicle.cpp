#include "content/SlideVehicle.h"

#include <memory>
#include <string>

#include "content/SlideVehicleConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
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

void SlideVehicle::Build(engine::GameObject& root, const SlideVehicleConfig& config)
{
    root.SetLayer(LevelLayers::Player);

    engine::BoxCollider& hull = root.AddComponent<engine::BoxCollider>();
    hull.SetSize(config.hullSize);
    hull.SetCenter({0.0f, config.hullSize.y * 0.5f, 0.0f});
    engine::PhysicMaterial material;
    material.name = "Sled";
    material.dynamicFriction = config.hullFriction;
    material.staticFriction = config.hullFriction;
    hull.SetSharedMaterial(material);

    engine::RigidbodySettings settings;
    settings.mass = config.mass;
    settings.drag = config.drag;
    settings.angularDrag = config.angularDrag;
    root.AddComponent<engine::Rigidbody>(settings);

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
    controller.SetColliders({&hull});

    engine::GameObject& modules = engine::GameObject::Create("Modules", &root.transform());
    modules.SetLayer(LevelLayers::Player);
    modules.AddComponent<PlayerRigidbodyStateModule>().SetAngularDrags(
        config.angularDrag, config.airborneAngularDrag, config.trickAngularDrag, config.crashAngularDrag);
}

}
