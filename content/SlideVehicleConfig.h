#pragma once

#include <string_view>

#include "engine/math/Vector3.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// The tunables of the sliding vehicle (configuration asset "Vehicles/SlideVehicleConfig"):
/// a box hull that slides down the hill on its own friction and comes to rest. A missing or
/// malformed file leaves these defaults, which play the same.
struct SlideVehicleConfig
{
    static constexpr std::string_view kPath = "Vehicles/SlideVehicleConfig";

    float mass = 60.0f;
    float drag = 0.05f;
    float angularDrag = 5.0f;
    /// Hull size; its bottom face sits at the vehicle's origin, so a seat on the ground holds it
    /// on the ground.
    engine::Vector3 hullSize{1.0f, 0.5f, 1.8f};
    /// Friction of the hull, averaged with the ground's (snow: 0.6).
    float hullFriction = 0.1f;
    float groundCheckRadius = 0.3f;
    float stopSpeedThreshold = 0.95f;
    float airborneAngularDrag = 0.05f;
    float trickAngularDrag = 10.0f;
    float crashAngularDrag = 0.5f;

    friend void ReadAsset(const engine::JsonReader& reader, SlideVehicleConfig& config);
};

}
