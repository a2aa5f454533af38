#include "engine/physics/TerrainCollider.h"

#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine
{

namespace
{

/// Heights in metres, row by row; the Bullet shape reads them in place.
struct HeightfieldStorage final : ColliderShapeStorage
{
    std::vector<float> heights;
};

float SafeInverse(float scale)
{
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

ColliderShape TerrainCollider::CreateShape(const Vector3& lossyScale) const
{
    ColliderShape built;
    if (_terrainData == nullptr)
        return built;

    const int resolution = _terrainData->heightmapResolution();
    const Vector3& size = _terrainData->size();
    auto storage = std::make_unique<HeightfieldStorage>();
    storage->heights.resize(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution));
    for (int y = 0; y < resolution; ++y)
        for (int x = 0; x < resolution; ++x)
            storage->heights[static_cast<std::size_t>(y) * static_cast<std::size_t>(resolution) +
                             static_cast<std::size_t>(x)] = _terrainData->GetHeight(x, y);

    // Heights span 0..size.y; Bullet centres the field on the middle of that range.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(resolution, resolution, storage->heights.data(),
                                                             btScalar(1), btScalar(0), btScalar(size.y), 1,
                                                             PHY_FLOAT, true);
    const Vector3 spacing = _terrainData->heightmapScale();
    shape->setLocalScaling(btVector3(spacing.x, 1.0f, spacing.z));

    // The world scales `center` with the object; undo that, the terrain ignores scale.
    const Vector3 middle{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    built.center = {middle.x * SafeInverse(lossyScale.x), middle.y * SafeInverse(lossyScale.y),
                    middle.z * SafeInverse(lossyScale.z)};
    built.shape = std::move(shape);
    built.storage = std::move(storage);
    return built;
}

}
