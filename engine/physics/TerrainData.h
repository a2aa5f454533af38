#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine
{

/// A paint layer of a terrain. Layers are shared by pointer, so a layer's address is its
/// identity (game code keys surface tables by it).
struct TerrainLayer
{
    std::string name;
};

/// Paint weights of a block of alphamap cells, indexed (row, column, layer) with row along
/// the terrain's z and column along its x.
struct AlphamapBlock
{
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<float> weights;

    AlphamapBlock() = default;
    AlphamapBlock(int widthValue, int heightValue, int layerCount);

    float& operator()(int row, int column, int layer) { return weights[Index(row, column, layer)]; }
    float operator()(int row, int column, int layer) const { return weights[Index(row, column, layer)]; }

private:
    std::size_t Index(int row, int column, int layer) const;
};

/// The shape and paint of a terrain: a square heightmap of normalised heights (0..1, scaled
/// by size.y), spread over size.x by size.z metres from the terrain's corner, and a square
/// map of paint-layer weights. A terrain and its collider share one instance.
///
/// Heightmap sample (x, y) lies at local (x * size.x / (resolution - 1), h * size.y,
/// y * size.z / (resolution - 1)): x runs along the terrain's x axis, y along its z axis.
class TerrainData
{
public:
    TerrainData();

    /// Samples per side (at least 2). Changing it resets every height to 0.
    int heightmapResolution() const { return _resolution; }
    void SetHeightmapResolution(int resolution);

    /// Width (x), maximum height (y) and length (z) in metres.
    const Vector3& size() const { return _size; }
    void SetSize(const Vector3& size);
    /// Metres between samples along x and z, and size.y.
    Vector3 heightmapScale() const;

    /// Normalised height (0..1) of sample (x, y); indices are clamped to the map.
    float GetNormalisedHeight(int x, int y) const;
    /// Height in metres of sample (x, y) above the terrain's origin; indices are clamped.
    float GetHeight(int x, int y) const { return GetNormalisedHeight(x, y) * _size.y; }
    void SetHeight(int x, int y, float normalisedHeight);
    /// Normalised heights of a block, indexed [row = y][column = x].
    std::vector<std::vector<float>> GetHeights(int xBase, int yBase, int width, int height) const;
    /// Writes heights[row][column] to samples (xBase + column, yBase + row); values are
    /// clamped to 0..1 and samples outside the map are ignored.
    void SetHeights(int xBase, int yBase, const std::vector<std::vector<float>>& heights);

    /// Height in metres at normalised coordinates (u along x, v along z, each clamped to 0..1),
    /// interpolated bilinearly between the four surrounding samples.
    float GetInterpolatedHeight(float u, float v) const;
    /// Height in metres on the surface the collider uses: each cell is split into two
    /// triangles along the diagonal from sample (x, y) to (x + 1, y + 1), and the height is
    /// interpolated on the triangle under (u, v) (clamped to 0..1).
    float GetTriangulatedHeight(float u, float v) const;
    /// Unit surface normal at normalised coordinates, from the bilinear height gradient.
    Vector3 GetInterpolatedNormal(float u, float v) const;
    /// Slope in degrees (0 flat, up to 90) at normalised coordinates.
    float GetSteepness(float u, float v) const;

    /// Paint layers in index order. Setting them resizes the alphamap's weights: new layers
    /// start at 0, except that a map that had no layer starts fully painted with layer 0.
    const std::vector<std::shared_ptr<TerrainLayer>>& terrainLayers() const { return _layers; }
    void SetTerrainLayers(std::vector<std::shared_ptr<TerrainLayer>> layers);
    int alphamapLayers() const { return static_cast<int>(_layers.size()); }

    /// Cells per side of the paint map (at least 1). Changing it repaints every cell with layer 0.
    int alphamapResolution() const { return _alphamapResolution; }
    int alphamapWidth() const { return _alphamapResolution; }
    int alphamapHeight() const { return _alphamapResolution; }
    void SetAlphamapResolution(int resolution);

    /// Weight of `layer` in cell (x = column, y = row); 0 outside the map.
    float GetAlphamapWeight(int x, int y, int layer) const;
    AlphamapBlock GetAlphamaps(int x, int y, int width, int height) const;
    /// Writes a block at cell (x, y). Weights are stored as given (callers keep each cell's
    /// sum at 1); cells outside the map and layers beyond alphamapLayers are ignored.
    void SetAlphamaps(int x, int y, const AlphamapBlock& block);

    /// Increases on every change of heights, resolution or size; colliders rebuild on change.
    std::uint64_t heightsVersion() const { return _heightsVersion; }

private:
    void ResizeAlphamap(int resolution, int oldLayers, int newLayers);
    /// Normalised coordinate to sample space, clamped.
    /// The heightmap cell under normalised (u, v) and the position inside it (0..1).
    struct CellPoint
    {
        int x = 0;
        int y = 0;
        float fx = 0.0f;
        float fy = 0.0f;
    };
    CellPoint Locate(float u, float v) const;

    int _resolution = 33;
    Vector3 _size{1000.0f, 600.0f, 1000.0f};
    std::vector<float> _heights; // row-major, row = y (z axis)
    std::vector<std::shared_ptr<TerrainLayer>> _layers;
    int _alphamapResolution = 16;
    std::vector<float> _alphamap; // (row * res + column) * layers + layer
    std::uint64_t _heightsVersion = 0;
};

}
