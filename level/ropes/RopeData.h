#pragma once

namespace snowsling
{

/// The settings of a rope, as one plain record: what the rope compares between frames to
/// decide whether it may sleep and whether its mesh buffers keep their sizes.
struct RopeData
{
    /// Segments along the rope.
    int LinePoints = 15;
    /// Segments around the tube.
    int RadialDivisions = 8;
    /// Tube radius.
    float Width = 0.1f;
    /// Rest length.
    float Length = 15.0f;
    /// Spring constant of the sag point.
    float Stiffness = 350.0f;
    /// Velocity decay rate of the sag point, per second.
    float Damping = 15.0f;
    /// Texture repeats per metre along the rope.
    float TilingPerMeter = 1.0f;
    /// Weight of the middle control point of the curve.
    float MidPointWeight = 1.0f;
    /// Where along the rope the sag point sits (0 start, 1 end).
    float MidPointPosition = 0.5f;

    /// Line points or radial divisions differ, or width, length or tiling by more than 0.0001.
    bool HasTopologyChanged(const RopeData& other) const;
    /// The mid-point weight or position differ by more than 0.0001.
    bool HasPhysicsParametersChanged(const RopeData& other) const;
};

}
