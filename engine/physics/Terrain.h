#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/TerrainData.h"

namespace engine
{

/// A heightmap terrain placed with its corner (the heightmap's sample (0, 0)) at the object's
/// position; rotation and scale of the object do not apply to it. Pair it with a
/// TerrainCollider sharing the same TerrainData for collisions and queries.
class Terrain : public Behaviour
{
public:
    Terrain() = default;
    explicit Terrain(std::shared_ptr<TerrainData> data) : _terrainData(std::move(data)) {}

    /// May be null (a terrain without data samples 0 everywhere).
    const std::shared_ptr<TerrainData>& terrainData() const { return _terrainData; }
    void SetTerrainData(std::shared_ptr<TerrainData> data) { _terrainData = std::move(data); }

    /// World position of the terrain's corner.
    Vector3 GetPosition() const;

    /// Height in metres of the collision surface under worldPosition, relative to the
    /// terrain's world y (add GetPosition().y for a world height). Positions off the terrain
    /// are clamped to its edge. Uses the collider's triangles (TerrainData::GetTriangulatedHeight),
    /// so a downward ray lands exactly at this height.
    float SampleHeight(const Vector3& worldPosition) const;

    /// Normalised terrain coordinates (x along the width, y along the length, unclamped).
    Vector2 WorldToNormalised(const Vector3& worldPosition) const;

    /// The paint-map cell under worldPosition: column = floor(u * width), row = floor(v * height),
    /// each clamped to the map. (0, 0) without data.
    Vector2Int WorldToAlphamapCell(const Vector3& worldPosition) const;

    /// Weights of every paint layer in the cell under worldPosition, in layer order
    /// (empty without data or layers).
    std::vector<float> SampleLayerWeights(const Vector3& worldPosition) const;

    /// The terrain's paint layers (its data's), empty without data.
    const std::vector<std::shared_ptr<TerrainLayer>>& terrainLayers() const;

    /// The first enabled terrain in enable order, or null.
    static Terrain* activeTerrain();
    /// Every enabled terrain on an active object, in enable order.
    static const std::vector<Terrain*>& activeTerrains();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<TerrainData> _terrainData;
};

}
