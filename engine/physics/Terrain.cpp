/*
 * Turns world positions into lookups on the shared TerrainData and keeps a process-wide list of
 * enabled terrains. Position queries go through WorldToNormalised, which subtracts the corner and
 * divides by the size; without data they return zeros or an empty list. OnEnable and OnDisable
 * maintain the list, which holds plain pointers and owns nothing.
 */
#include "engine/physics/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace engine
{

namespace
{

struct TerrainStatics
{
    std::vector<Terrain*> active;
};

ProcessState<TerrainStatics> gTerrains;

// terrainLayers returns a reference, so the empty case needs a list that outlives the call.
const std::vector<std::shared_ptr<TerrainLayer>> kNoLayers;

}

Vector3 Terrain::GetPosition() const
{
    return transform().position();
}

Vector2 Terrain::WorldToNormalised(const Vector3& worldPosition) const
{
    if (_terrainData == nullptr)
        return {0.0f, 0.0f};
    const Vector3 local = worldPosition - GetPosition();
    const Vector3& size = _terrainData->size();
    // The height axis plays no part: z becomes the second coordinate.
    return {local.x / size.x, local.z / size.z};
}

float Terrain::SampleHeight(const Vector3& worldPosition) const
{
    if (_terrainData == nullptr)
        return 0.0f;
    const Vector2 uv = WorldToNormalised(worldPosition);
    return _terrainData->GetTriangulatedHeight(uv.x, uv.y);
}

Vector2Int Terrain::WorldToAlphamapCell(const Vector3& worldPosition) const
{
    if (_terrainData == nullptr)
        return {0, 0};
    const Vector2 uv = WorldToNormalised(worldPosition);
    const int width = _terrainData->alphamapWidth();
    const int height = _terrainData->alphamapHeight();
    const int column = static_cast<int>(std::floor(uv.x * static_cast<float>(width)));
    const int row = static_cast<int>(std::floor(uv.y * static_cast<float>(height)));
    // On a map 16 cells wide, u = 1 gives column 16, which is clamped to 15.
    return {std::clamp(column, 0, width - 1), std::clamp(row, 0, height - 1)};
}

std::vector<float> Terrain::SampleLayerWeights(const Vector3& worldPosition) const
{
    std::vector<float> weights;
    if (_terrainData == nullptr)
        return weights;
    const Vector2Int cell = WorldToAlphamapCell(worldPosition);
    weights.resize(static_cast<std::size_t>(_terrainData->alphamapLayers()));
    for (int layer = 0; layer < _terrainData->alphamapLayers(); ++layer)
        weights[static_cast<std::size_t>(layer)] = _terrainData->GetAlphamapWeight(cell.x, cell.y, layer);
    return weights;
}

const std::vector<std::shared_ptr<TerrainLayer>>& Terrain::terrainLayers() const
{
    return _terrainData != nullptr ? _terrainData->terrainLayers() : kNoLayers;
}

Terrain* Terrain::activeTerrain()
{
    return gTerrains->active.empty() ? nullptr : gTerrains->active.front();
}

const std::vector<Terrain*>& Terrain::activeTerrains()
{
    // This is the live list, so enabling or disabling a terrain while iterating over it can
    // invalidate the iteration.
    return gTerrains->active;
}

void Terrain::OnEnable()
{
    // The search keeps a repeated enable from listing the terrain twice or changing its place in
    // the order.
    if (std::find(gTerrains->active.begin(), gTerrains->active.end(), this) == gTerrains->active.end())
        gTerrains->active.push_back(this);
}

void Terrain::OnDisable()
{
    std::erase(gTerrains->active, this);
}

}
