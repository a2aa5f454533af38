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

    /// Light enough that a full pull at the first slingshot level (an impulse of 20 along the
    /// hill) launches it at about 13 m/s.
    float mass = 1.5f;
    float drag = 0.05f;
    float angularDrag = 5.0f;
    /// The box on the runners; the runners are as long as the box.
    engine::Vector3 hullSize{1.0f, 0.4f, 1.8f};
    /// Two capsule runners along z under the box, their bottoms at the vehicle's origin, so a
    /// seat on the ground holds the vehicle on the ground.
    float runnerRadius = 0.1f;
    /// Between the runners' axes.
    float runnerSpacing = 0.8f;
    /// Relative to the vehicle's origin (the runners' bottom). In the plane of contact, friction
    /// cannot tip the hull; at the origin, a held vehicle (x and z frozen) cannot drift by
    /// turning, so it waits exactly at its seat.
    engine::Vector3 centerOfMass{0.0f, 0.0f, 0.0f};
    /// Friction of the runners and the box, taken as the contact's (the smaller of the two).
    float hullFriction = 0.26f;
    float groundCheckRadius = 0.3f;
    float stopSpeedThreshold = 0.95f;
    float airborneAngularDrag = 0.05f;
    float trickAngularDrag = 10.0f;
    float crashAngularDrag = 0.5f;

    friend void ReadAsset(const engine::JsonReader& reader, SlideVehicleConfig& config);
};

}
