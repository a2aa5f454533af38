/*
 * Describes a TerrainData as a height field for the physics shape. Setting new data or calling
 * RefreshHeights triggers a rebuild, and DescribeShape copies the heights in metres, row by row
 * along z.
 */
#include "engine/physics/TerrainCollider.h"

#include <vector>

namespace engine
{

namespace
{

float SafeInverse(float scale)
{
    // A zero scale has no inverse, so 1 stands in to avoid a division by zero.
    return scale != 0.0f ? 1.0f / scale : 1.0f;
}

}

void TerrainCollider::SetTerrainData(std::shared_ptr<TerrainData> data)
{
    _terrainData = std::move(data);
    RebuildShape();
}

void TerrainCollider::RefreshHeights()
{
    RebuildShape();
}

ShapeDescription TerrainCollider::DescribeShape(const Vector3& lossyScale) const
{
    ShapeDescription description;
    if (_terrainData == nullptr)
        return description;

    const int resolution = _terrainData->heightmapResolution();
    const Vector3& size = _terrainData->size();
    description.heights.resize(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution));
    for (int y = 0; y < resolution; ++y)
        for (int x = 0; x < resolution; ++x)
            description.heights[static_cast<std::size_t>(y) * static_cast<std::size_t>(resolution) +
                                static_cast<std::size_t>(x)] = _terrainData->GetHeight(x, y);
    description.kind = ShapeKind::HeightField;
    description.resolution = resolution;
    description.maxHeight = size.y;
    description.spacing = _terrainData->heightmapScale();

    // The world scales `center` with the object; undo that, the terrain ignores scale.
    const Vector3 middle{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    // The centre is half the size, which puts the corner at the object's position. With size.x =
    // 1000 and scale 2, 500 is stored as 250, and scaling brings it back to 500.
    description.center = {middle.x * SafeInverse(lossyScale.x), middle.y * SafeInverse(lossyScale.y),
                          middle.z * SafeInverse(lossyScale.z)};
    return description;
}

}
