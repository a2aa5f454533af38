#pragma once

#include <string_view>

namespace engine
{
class GameObject;
}

namespace snowsling
{

struct SlideVehicleConfig;

/// The player vehicle as a template (prefab) built in code: a box hull on the "Player" layer
/// that slides down the hill and comes to rest, with the player controller, its physics body,
/// a ground checker and the body-state module. The wheeled car replaces the slide later.
///
/// Object tree: "Player" (layer 3: rigid body, hull box, PlayerPhysicsBody, PlayerController)
/// with the children "GroundChecker" (at the hull's bottom) and "Modules"
/// (PlayerRigidbodyStateModule).
struct SlideVehicle
{
    static constexpr std::string_view kTemplateName = "SlideVehicle";

    /// Registers the template under kTemplateName, read from "Vehicles/SlideVehicleConfig"
    /// when a copy is built (defaults when the asset fails to load).
    static void Register();
    /// Builds the vehicle on `root` with the given tunables.
    static void Build(engine::GameObject& root, const SlideVehicleConfig& config);
    /// The boxes it is drawn with, under a child "Model".
    static void AddModel(engine::GameObject& root, const SlideVehicleConfig& config);
};

}
