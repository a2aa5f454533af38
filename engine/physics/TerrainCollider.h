#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace engine
{

/// A heightfield collider over a TerrainData, with the heightmap's sample (0, 0) at the
/// object's position, like Terrain. The object's scale does not apply; keep terrain objects
/// unrotated (a rotation would turn the field about its corner).
///
/// Each cell is split into two triangles along the diagonal from sample (x, y) to (x + 1, y + 1),
/// so the surface matches Terrain::SampleHeight. The heights are copied when the shape is built:
/// call RefreshHeights after editing the data. Without data the collider stays out of the world.
class TerrainCollider final : public Collider
{
public:
    TerrainCollider() = default;
    explicit TerrainCollider(std::shared_ptr<TerrainData> data) : _terrainData(std::move(data)) {}

    const std::shared_ptr<TerrainData>& terrainData() const { return _terrainData; }
    void SetTerrainData(std::shared_ptr<TerrainData> data);
    /// Rebuilds the shape from the data's current heights and size.
    void RefreshHeights();

protected:
    ShapeDescription DescribeShape(const Vector3& lossyScale) const override;

private:
    std::shared_ptr<TerrainData> _terrainData;
};

}
