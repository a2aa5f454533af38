#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "events/SerializableGuid.h"

namespace snowsling
{

class LevelEntityType;

/// A placement as a level file writes it: position, rotation as Euler angles in degrees,
/// scale. Relative to the object's parent in the level tree.
struct LevelPose
{
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 scale = engine::Vector3::one;
};

/// One firework above the finish line.
struct LevelFirework
{
    LevelPose pose;
    /// Seconds between the launch and the explosion sound.
    float explosionDelay = 0.0f;
};

/// The finish line and its effects, placed relative to the level root.
struct LevelFinishData
{
    LevelPose line;
    std::vector<LevelPose> confetti;
    std::vector<LevelFirework> fireworks;
};

/// The level's fog, carried for the fog controller: the scene's own fog while the level is
/// loaded, and how it closes in near the finish.
struct LevelFogSettings
{
    bool enabled = false;
    engine::Color color{0.85f, 0.9f, 0.95f, 1.0f};
    float density = 0.01f;
    /// Fog distance at the finish line.
    float onFinishDistance = 100.0f;
    /// Remaining distance over which the fog closes in.
    float onFinishThreshold = 1000.0f;
};

/// A square height field: resolution x resolution samples, cellSize metres apart, with sample
/// (0, 0) at `position` and rows running along +z. Heights in metres above position.y.
struct LevelTerrainData
{
    engine::Vector3 position;
    float cellSize = 8.0f;
    int resolution = 0;
    /// resolution * resolution heights, row by row (row = z index).
    std::vector<float> heights;
    int layer = 0;
    std::string surface;

    float Height(int column, int row) const
    {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(resolution) +
                       static_cast<std::size_t>(column)];
    }
};

/// A static box of the ground (a ramp, a jump, a road), on its layer and surface.
struct LevelGroundBox
{
    std::string name;
    LevelPose pose;
    engine::Vector3 size = engine::Vector3::one;
    int layer = 0;
    std::string surface;
};

/// A static triangle mesh of the ground.
struct LevelGroundMesh
{
    std::string name;
    LevelPose pose;
    std::vector<engine::Vector3> vertices;
    /// Three vertex indices per triangle, each checked against the vertex count.
    std::vector<int> triangles;
    int layer = 0;
    std::string surface;
};

struct LevelGround
{
    std::optional<LevelTerrainData> terrain;
    std::vector<LevelGroundBox> boxes;
    std::vector<LevelGroundMesh> meshes;
};

/// One object of the level, built by the builder registered for its type.
struct LevelEntity
{
    std::string type;
    std::string name;
    /// The persistent identity of entities that keep per-level state (pickups, soldiers).
    std::optional<SerializableGuid> id;
    LevelPose pose;
    /// Whether the object starts active (a binding's "Activate" can show it later).
    bool active = true;
    /// The type's parameters as its reader made them (the reader's own struct).
    std::shared_ptr<const void> params;
    /// The registered type, kept alive with the document.
    std::shared_ptr<const LevelEntityType> builder;
    std::vector<LevelEntity> children;
};

/// A named path through the level (an AutoSmooth spline through its points).
struct LevelSpline
{
    std::string name;
    std::vector<engine::Vector3> points;
    bool closed = false;
};

/// "When `event` of the entity `source` happens, run `operation` on the entity `target`."
struct LevelBinding
{
    std::string source;
    std::string event;
    std::string target;
    std::string operation;
};

/// A level file read and checked whole: nothing here can make building fail. Immutable once
/// made; shared by every copy built from it.
struct LevelDocument
{
    /// The file the document came from ("Levels/level_1.json"), for messages.
    std::string file;
    int format = 1;
    SerializableGuid id;
    std::string name;
    LevelPose slingshot;
    LevelFinishData finish;
    float width = 256.0f;
    float renderDistance = 1000.0f;
    std::optional<int> car;
    std::vector<float> checkpoints;
    LevelFogSettings fog;
    LevelGround ground;
    std::vector<LevelEntity> entities;
    std::vector<LevelSpline> splines;
    std::vector<LevelBinding> bindings;
};

}
