/*
 * Stores a terrain's heights and paint weights in two flat arrays and answers sampling queries on
 * them. Height and size edits raise _heightsVersion, while paint edits leave it alone. Queries at
 * normalised coordinates go through Locate, which picks a cell and the position inside it, and
 * then work from that cell's corner samples in metres. Changes of layers or paint resolution go
 * through ResizeAlphamap, because the layer count is part of every weight's index.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

namespace engine
{

// Negative counts become 0. The weights are sized from the clamped members, which works because
// those are declared, and so initialised, before the vector.
AlphamapBlock::AlphamapBlock(int widthValue, int heightValue, int layerCount)
    : width(std::max(widthValue, 0)), height(std::max(heightValue, 0)), layers(std::max(layerCount, 0)),
      weights(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(layers),
              0.0f)
{
}

std::size_t AlphamapBlock::Index(int row, int column, int layer) const
{
    ENGINE_ASSERT(row >= 0 && row < height && column >= 0 && column < width && layer >= 0 && layer < layers);
    // Layers vary fastest, then columns, then rows. In a block 4 wide with 3 layers, (1, 2, 1)
    // maps to (1 * 4 + 2) * 3 + 1 = 19.
    return (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(column)) *
               static_cast<std::size_t>(layers) +
           static_cast<std::size_t>(layer);
}

// Relies on _resolution being declared before _heights, so its default is already set here: 33 *
// 33 = 1089 flat samples.
TerrainData::TerrainData() : _heights(static_cast<std::size_t>(_resolution * _resolution), 0.0f) {}

void TerrainData::SetHeightmapResolution(int resolution)
{
    // With a single sample there would be no cells, and heightmapScale would divide by zero.
    ENGINE_ASSERT_MSG(resolution >= 2, "a heightmap needs at least 2 samples per side");
    _resolution = resolution;
    _heights.assign(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution), 0.0f);
    ++_heightsVersion;
}

void TerrainData::SetSize(const Vector3& size)
{
    ENGINE_ASSERT_MSG(size.x > 0.0f && size.z > 0.0f && size.y >= 0.0f, "terrain size must be positive");
    _size = size;
    ++_heightsVersion;
}

Vector3 TerrainData::heightmapScale() const
{
    // There is one cell fewer than samples: 33 samples over 1000 metres lie 31.25 metres apart.
    const float cells = static_cast<float>(_resolution - 1);
    return {_size.x / cells, _size.y, _size.z / cells};
}

float TerrainData::GetNormalisedHeight(int x, int y) const
{
    // Clamping makes reads past the border repeat the edge sample.
    x = std::clamp(x, 0, _resolution - 1);
    y = std::clamp(y, 0, _resolution - 1);
    return _heights[static_cast<std::size_t>(y) * static_cast<std::size_t>(_resolution) +
                    static_cast<std::size_t>(x)];
}

void TerrainData::SetHeight(int x, int y, float normalisedHeight)
{
    // Writes outside the map are dropped instead of clamped, so they cannot overwrite an edge
    // sample, and the version stays as it was.
    if (x < 0 || y < 0 || x >= _resolution || y >= _resolution)
        return;
    _heights[static_cast<std::size_t>(y) * static_cast<std::size_t>(_resolution) +
             static_cast<std::size_t>(x)] = Mathf::Clamp01(normalisedHeight);
    ++_heightsVersion;
}

std::vector<std::vector<float>> TerrainData::GetHeights(int xBase, int yBase, int width, int height) const
{
    // A negative height gives no rows and a negative width gives empty ones. Parts of the block
    // outside the map are filled with edge samples.
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(std::max(height, 0)));
    for (int row = 0; row < height; ++row)
    {
        auto& out = rows[static_cast<std::size_t>(row)];
        out.resize(static_cast<std::size_t>(std::max(width, 0)));
        for (int column = 0; column < width; ++column)
            out[static_cast<std::size_t>(column)] = GetNormalisedHeight(xBase + column, yBase + row);
    }
    return rows;
}

void TerrainData::SetHeights(int xBase, int yBase, const std::vector<std::vector<float>>& heights)
{
    for (std::size_t row = 0; row < heights.size(); ++row)
    {
        const int y = yBase + static_cast<int>(row);
        if (y < 0 || y >= _resolution)
            continue;
        // Each row's own length is used, so rows may differ in length.
        for (std::size_t column = 0; column < heights[row].size(); ++column)
        {
            const int x = xBase + static_cast<int>(column);
            if (x < 0 || x >= _resolution)
                continue;
            _heights[static_cast<std::size_t>(y) * static_cast<std::size_t>(_resolution) +
                     static_cast<std::size_t>(x)] = Mathf::Clamp01(heights[row][column]);
        }
    }
    // Raised once for the whole block, even when no sample fell inside the map, so one large edit
    // counts as a single change.
    ++_heightsVersion;
}

TerrainData::CellPoint TerrainData::Locate(float u, float v) const
{
    const float cells = static_cast<float>(_resolution - 1);
    const float sx = Mathf::Clamp01(u) * cells;
    const float sy = Mathf::Clamp01(v) * cells;
    CellPoint cell;
    // The cap keeps x + 1 a valid sample at the far edge. With 33 samples, u = 1 gives sx = 32, so
    // the cell is 31 and fx is 1 instead of cell 32 with fx 0.
    cell.x = std::min(static_cast<int>(sx), _resolution - 2);
    cell.y = std::min(static_cast<int>(sy), _resolution - 2);
    cell.fx = sx - static_cast<float>(cell.x);
    cell.fy = sy - static_cast<float>(cell.y);
    return cell;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const
{
    const auto [x0, y0, fx, fy] = Locate(u, v);
    // Blends along x on both edges of the cell first, then between the two results along z.
    const float bottom = Mathf::LerpUnclamped(GetHeight(x0, y0), GetHeight(x0 + 1, y0), fx);
    const float top = Mathf::LerpUnclamped(GetHeight(x0, y0 + 1), GetHeight(x0 + 1, y0 + 1), fx);
    return Mathf::LerpUnclamped(bottom, top, fy);
}

float TerrainData::GetTriangulatedHeight(float u, float v) const
{
    const auto [x0, y0, fx, fy] = Locate(u, v);
    const float h00 = GetHeight(x0, y0);
    const float h11 = GetHeight(x0 + 1, y0 + 1);
    // The diagonal runs from (0, 0) to (1, 1) of the cell, as in the collider's triangles.
    if (fx >= fy)
        return h00 + (GetHeight(x0 + 1, y0) - h00) * (fx - fy) + (h11 - h00) * fy;
    // With h00 = 0, h01 = 10, h11 = 20, fx = 0.25 and fy = 0.75, this gives 10 * 0.5 + 20 * 0.25 =
    // 10. Where fx equals fy, both formulas reduce to h00 + (h11 - h00) * fx, so the triangles
    // meet without a step.
    return h00 + (GetHeight(x0, y0 + 1) - h00) * (fy - fx) + (h11 - h00) * fx;
}

Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const
{
    const auto [x0, y0, fx, fy] = Locate(u, v);
    const float h00 = GetHeight(x0, y0);
    const float h10 = GetHeight(x0 + 1, y0);
    const float h01 = GetHeight(x0, y0 + 1);
    const float h11 = GetHeight(x0 + 1, y0 + 1);
    const Vector3 scale = heightmapScale();
    // Height change per metre along x and z of the bilinear patch.
    const float dx = Mathf::LerpUnclamped(h10 - h00, h11 - h01, fy) / scale.x;
    const float dz = Mathf::LerpUnclamped(h01 - h00, h11 - h10, fx) / scale.z;
    // A surface rising along x leans its normal towards negative x, hence the minus signs. The 1
    // keeps the normal pointing upwards.
    return Vector3(-dx, 1.0f, -dz).normalized();
}

float TerrainData::GetSteepness(float u, float v) const
{
    return Vector3::Angle(GetInterpolatedNormal(u, v), Vector3::up);
}

void TerrainData::SetTerrainLayers(std::vector<std::shared_ptr<TerrainLayer>> layers)
{
    // Must be read before the move below, since alphamapLayers counts _layers and the old count is
    // needed to index the existing weights.
    const int oldLayers = alphamapLayers();
    _layers = std::move(layers);
    // Weights follow the layer index, not the layer pointer, so reordering layers leaves the paint
    // in its old slots.
    ResizeAlphamap(_alphamapResolution, oldLayers, alphamapLayers());
}

void TerrainData::SetAlphamapResolution(int resolution)
{
    ENGINE_ASSERT_MSG(resolution >= 1, "an alphamap needs at least one cell");
    _alphamapResolution = resolution;
    _alphamap.clear();
    // Passing 0 old layers skips the copy, which matters because the map was just cleared, and
    // paints each cell with layer 0 if there is one.
    ResizeAlphamap(resolution, 0, alphamapLayers());
}

// With a nonzero oldLayers, the existing map must already have this resolution, because cells are
// copied one to one. Going from 2 layers to 3 moves cell 5's weights from indices 10 and 11 to 15
// and 16. Weights of removed layers are dropped without rescaling the rest.
void TerrainData::ResizeAlphamap(int resolution, int oldLayers, int newLayers)
{
    const std::size_t cells = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
    std::vector<float> resized(cells * static_cast<std::size_t>(newLayers), 0.0f);
    const int kept = std::min(oldLayers, newLayers);
    for (std::size_t cell = 0; cell < cells; ++cell)
    {
        for (int layer = 0; layer < kept; ++layer)
            resized[cell * static_cast<std::size_t>(newLayers) + static_cast<std::size_t>(layer)] =
                _alphamap[cell * static_cast<std::size_t>(oldLayers) + static_cast<std::size_t>(layer)];
        if (oldLayers == 0 && newLayers > 0)
            resized[cell * static_cast<std::size_t>(newLayers)] = 1.0f;
    }
    _alphamap = std::move(resized);
}

float TerrainData::GetAlphamapWeight(int x, int y, int layer) const
{
    const int layers = alphamapLayers();
    if (x < 0 || y < 0 || x >= _alphamapResolution || y >= _alphamapResolution || layer < 0 ||
        layer >= layers)
        return 0.0f;
    const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(_alphamapResolution) +
                             static_cast<std::size_t>(x);
    return _alphamap[cell * static_cast<std::size_t>(layers) + static_cast<std::size_t>(layer)];
}

AlphamapBlock TerrainData::GetAlphamaps(int x, int y, int width, int height) const
{
    AlphamapBlock block(width, height, alphamapLayers());
    for (int row = 0; row < block.height; ++row)
        for (int column = 0; column < block.width; ++column)
            for (int layer = 0; layer < block.layers; ++layer)
                block(row, column, layer) = GetAlphamapWeight(x + column, y + row, layer);
    return block;
}

void TerrainData::SetAlphamaps(int x, int y, const AlphamapBlock& block)
{
    const int layers = alphamapLayers();
    // If the block has fewer layers than the map, the remaining layers keep their old weights.
    const int copiedLayers = std::min(block.layers, layers);
    for (int row = 0; row < block.height; ++row)
    {
        const int cy = y + row;
        if (cy < 0 || cy >= _alphamapResolution)
            continue;
        for (int column = 0; column < block.width; ++column)
        {
            const int cx = x + column;
            if (cx < 0 || cx >= _alphamapResolution)
                continue;
            const std::size_t cell =
                static_cast<std::size_t>(cy) * static_cast<std::size_t>(_alphamapResolution) +
                static_cast<std::size_t>(cx);
            for (int layer = 0; layer < copiedLayers; ++layer)
                _alphamap[cell * static_cast<std::size_t>(layers) + static_cast<std::size_t>(layer)] =
                    block(row, column, layer);
        }
    }
}

}
