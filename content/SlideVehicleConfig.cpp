/*
 * Copies the slide's tunables from a JSON reader into a SlideVehicleConfig, one key per field;
 * SlideVehicle::Build then turns them into colliders, body settings and drags.
 */
#include "content/SlideVehicleConfig.h"

#include "engine/assets/JsonReader.h"

namespace snowsling
{

void ReadAsset(const engine::JsonReader& reader, SlideVehicleConfig& config)
{
    reader.Read("mass", config.mass);
    reader.Read("drag", config.drag);
    reader.Read("angularDrag", config.angularDrag);
    reader.Read("hullSize", config.hullSize);
    // Also lifts the hull, whose centre sits at 2 * runnerRadius + hullSize.y / 2: 0.4 with the
    // defaults.
    reader.Read("runnerRadius", config.runnerRadius);
    reader.Read("runnerSpacing", config.runnerSpacing);
    reader.Read("centerOfMass", config.centerOfMass);
    reader.Read("hullFriction", config.hullFriction);
    reader.Read("groundCheckRadius", config.groundCheckRadius);
    reader.Read("stopSpeedThreshold", config.stopSpeedThreshold);
    reader.Read("airborneAngularDrag", config.airborneAngularDrag);
    reader.Read("trickAngularDrag", config.trickAngularDrag);
    reader.Read("crashAngularDrag", config.crashAngularDrag);
}

}
