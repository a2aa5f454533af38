/*
 * Loads levels through LevelFileSource on the real frame loop and checks the object tree that
 * Instantiate makes of the resulting template. The shipped level is compared with its own JSON,
 * parsed separately, while the other tests write small levels to a temporary resources root. Load
 * drives the frames until the task ends, and FindChild then looks up built objects by the names
 * used in the file. The root must be set before a load, because level paths are resolved against
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/SplineContainer.h"
#include "gameplay/levels/FinishFX.h"
#include "gameplay/levels/FinishFirework.h"
#include "gameplay/levels/LevelController.h"
#include "level/files/LevelFileSource.h"
#include "level/files/LevelFog.h"
#include "tests/level/LevelFileTestSupport.h"

namespace snowsling::tests
{
namespace
{

// The helpers rely on the dataDir, log and Frames of the base fixture. A test that calls
// WriteLevel no longer sees the shipped levels, as the resources root has moved.
class LevelFileSourceTest : public LevelFileTest
{
protected:
    /// Loads `path` through the source on the real loop.
    engine::Template Load(LevelFileSource& source, const std::string& path)
    {
        engine::Task<engine::Template> task = source.LoadAsync(path, {});
        EXPECT_FALSE(task.IsCompleted()) << "a load completes on a later frame";
        // At most 10 frames, so a load that hangs fails the check after the loop instead of
        // blocking the run.
        for (int frame = 0; frame < 10 && !task.IsCompleted(); ++frame)
            Frames(1);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // The result is read just for a task that succeeded. Otherwise the caller gets an empty
        // template, which its own IsValid check catches.
        return task.IsCompletedSuccessfully() ? task.Result() : engine::Template();
    }

    /// Writes Levels/<name>.json under a fresh resources root.
    void WriteLevel(const std::string& name, const std::string& text)
    {
        const std::filesystem::path root = dataDir / "resources";
        std::filesystem::create_directories(root / "Levels");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // text is on disk before a load reads it.
        std::ofstream(root / "Levels" / (name + ".json")) << text;
        engine::Resources::SetRoot(root);
    }

    // Searches depth first, a child before its own descendants, and returns the first match or
    // null. The parent itself is not compared. Names are unique within a level, so the first match
    // is the one meant.
    static engine::GameObject* FindChild(engine::Transform& parent, std::string_view name)
    {
        for (int i = 0; i < parent.childCount(); ++i)
        {
            engine::Transform& child = *parent.GetChild(i);
            if (child.gameObject().name() == name)
                return &child.gameObject();
            if (engine::GameObject* below = FindChild(child, name))
                return below;
        }
        return nullptr;
    }
};

// Flattens the entity tree, each parent before its children. The pointers refer into the JSON
// document, which must outlive the list and stay unmodified.
void CollectEntities(const nlohmann::json& entities, std::vector<const nlohmann::json*>& out)
{
    for (const nlohmann::json& entity : entities)
    {
        out.push_back(&entity);
        // Reading a missing key from a const JSON object is undefined, so the key is tested first.
        if (entity.contains("children"))
            CollectEntities(entity["children"], out);
    }
}

// Expected values mostly come from the file, so tuning the slope does not break the test. Written
// here are the name Slope, the absence of a car, the finish near 1000, the slingshot near 0, and
// the object names Racing Line and Terrain.
TEST_F(LevelFileSourceTest, TheShippedSlopeBuildsAsItsFileSays)
{
    // The file itself, read independently of the loader.
    std::ifstream stream(engine::Resources::root() / "Levels" / "level_1.json");
    // The last argument lets the parser skip comments in the file.
    const nlohmann::json file = nlohmann::json::parse(stream, nullptr, true, true);

    LevelFileSource source;
    const engine::Template level = Load(source, "Levels/level_1");
    ASSERT_TRUE(level.IsValid());
    engine::GameObject& root = engine::Instantiate(level);
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log->messages.empty()) << log->messages.front().text;

    auto* controller = root.GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Name, "Slope");
    EXPECT_EQ(controller->Width, file["width"].get<float>());
    EXPECT_EQ(controller->RenderDistance, file["renderDistance"].get<float>());
    EXPECT_EQ(controller->Car, std::nullopt);
    // Compares text, so the file has to spell its id as ToString writes it. The Base64 form would
    // load but fail here.
    EXPECT_EQ(controller->ID.ToString(), file["id"].get<std::string>());
    EXPECT_EQ(controller->Checkpoints(), file["checkpoints"].get<std::vector<float>>());
    EXPECT_NEAR(controller->FinishPosition(), 1000.0f, 20.0f);
    EXPECT_NEAR(controller->SlingshotPosition().z, 0.0f, 20.0f);
    EXPECT_EQ(root.GetComponentsInChildren<FinishFirework>().size(), file["finish"]["fireworks"].size());
    // Fireworks carry both components and confetti just FinishFX, so this count is the sum of the
    // two lists.
    EXPECT_EQ(root.GetComponentsInChildren<FinishFX>().size(),
              file["finish"]["confetti"].size() + file["finish"]["fireworks"].size());
    for (FinishFX* effect : root.GetComponentsInChildren<FinishFX>())
    {
        auto* particles = effect->gameObject().GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr) << effect->gameObject().name();
        EXPECT_FALSE(particles->isPlaying()) << "an effect waits for the finish";
    }
    EXPECT_TRUE(root.GetComponent<LevelFog>()->settings.enabled);

    // Every entity is built, under its parent, with a name and an id of its own.
    std::vector<const nlohmann::json*> entities;
    CollectEntities(file["entities"], entities);
    ASSERT_FALSE(entities.empty());
    // insert reports false for a value already present, which turns a repeated name or id into a
    // failure.
    std::set<std::string> names;
    std::set<std::string> ids;
    for (const nlohmann::json* entity : entities)
    {
        const std::string name = (*entity)["name"];
        EXPECT_TRUE(names.insert(name).second) << name;
        if (entity->contains("id"))
        {
            EXPECT_TRUE(ids.insert((*entity)["id"].get<std::string>()).second) << name;
        }
        EXPECT_NE(FindChild(root.transform(), name), nullptr) << name;
    }
    // Ids are optional on entities. Without at least one, the uniqueness check above would prove
    // nothing.
    EXPECT_FALSE(ids.empty());
    ASSERT_NE(FindChild(root.transform(), "Racing Line"), nullptr);
    EXPECT_NE(FindChild(root.transform(), "Racing Line")->GetComponent<engine::SplineContainer>(), nullptr);

    // The terrain stands where the file's samples say, to the collider's surface.
    const nlohmann::json& terrainFile = file["ground"]["terrain"];
    const auto origin = terrainFile["position"].get<std::vector<float>>();
    const float cell = terrainFile["cellSize"];
    const int resolution = terrainFile["resolution"];
    auto* terrain = FindChild(root.transform(), "Terrain")->GetComponent<engine::Terrain>();
    ASSERT_NE(terrain, nullptr);
    // No frame has run since the level was instantiated, so the new transforms are handed to
    // physics here, before the raycasts.
    engine::Physics::SyncTransforms();
    // Pairs of column and row. The last two lie one cell inside opposite corners of the grid.
    const int samples[][2] = {{64, 5},    {64, 60}, {10, 100},
                              {100, 120}, {1, 1},   {resolution - 2, resolution - 2}};
    for (const auto& [column, row] : samples)
    {
        // Heights are stored row by row: column 64 of row 5 is at 5 * resolution + 64.
        const float expected = terrainFile["heights"][static_cast<std::size_t>(row * resolution + column)];
        const engine::Vector3 point(origin[0] + static_cast<float>(column) * cell, 0.0f,
                                    origin[2] + static_cast<float>(row) * cell);
        // SampleHeight counts from the terrain's own position, so its y is added before comparing
        // with the file's height.
        EXPECT_NEAR(terrain->GetPosition().y + terrain->SampleHeight(point), expected, 0.01f)
            << column << "," << row;
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(point + engine::Vector3(0.0f, 2000.0f, 0.0f),
                                             engine::Vector3::down, hit));
        // The ray reports the first surface below it, so no box may stand over a sample point, or
        // this height is the box's.
        EXPECT_NEAR(hit.point.y, expected, 0.01f) << column << "," << row;
    }

    // A jump rises above the slope: its far end stands higher over the ground than its near end.
    const nlohmann::json& jump = file["ground"]["boxes"][0];
    const float jumpZ = jump["position"][2];
    // Half a unit short of each end keeps the ray on the box: a length of 10 gives 4.5 either side
    // of the centre.
    const float half = jump["size"][2].get<float>() / 2.0f - 0.5f;
    float lift[2] = {};
    for (int end = 0; end < 2; ++end)
    {
        const engine::Vector3 above(0.0f, 2000.0f, jumpZ + (end == 0 ? -half : half));
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(above, engine::Vector3::down, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), jump["name"].get<std::string>());
        // Measured from the ground straight below, because the slope itself changes height between
        // the two ends.
        lift[end] = hit.point.y - (terrain->GetPosition().y + terrain->SampleHeight(above));
    }
    EXPECT_GT(lift[1], lift[0] + 1.0f);
}

// The same source is asked twice for the same bad level. Both loads give an empty template, but
// the error may appear in the log just once.
TEST_F(LevelFileSourceTest, ARefusedLevelGivesAnEmptyTemplateAndLogsOnce)
{
    WriteLevel("level_2", LevelText(R"({"entities": [{"type": "Tre", "name": "Oak"}]})"));
    LevelFileSource source;
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(Load(source, "Levels/level_2").IsValid());
    const std::string error = R"(Levels/level_2.json: entities[0].type: unknown entity type "Tre")";
    EXPECT_TRUE(log->Contains(engine::LogType::Error, error));
    EXPECT_EQ(log->Count(engine::LogType::Error), 1u);

    // A missing file is Resources' error, and no level either.
    EXPECT_FALSE(Load(source, "Levels/level_9").IsValid());
}

// Covers the whole path of a binding, from a body touching the trigger to the change on the
// target. The group starts inactive, so both operations leave a visible change.
TEST_F(LevelFileSourceTest, ABindingRunsItsOperationWhenItsEventHappens)
{
    WriteLevel("level_1", LevelText(R"({"entities": [
        {"type": "Trigger", "name": "Gate Trigger", "params": {"size": [10, 2, 10]}},
        {"type": "Group", "name": "Lights", "active": false, "children": [{"type": "Marker", "name": "Bulb"}]}],
      "bindings": [
        {"source": "Gate Trigger", "event": "Entered", "target": "Lights", "operation": "Activate"},
        {"source": "Gate Trigger", "event": "Exited", "target": "Lights", "operation": "Deactivate"}]})"));
    LevelFileSource source;
    engine::GameObject& root = engine::Instantiate(Load(source, "Levels/level_1"));
    engine::GameObject* lights = FindChild(root.transform(), "Lights");
    ASSERT_NE(lights, nullptr);
    EXPECT_FALSE(lights->activeSelf());

    // Something on another layer passes unnoticed; the player's body opens and closes the gate.
    auto drop = [](int layer, float x) -> engine::GameObject& {
        // Layer and position are in place before the body and collider are added. The two balls
        // start 4 units apart with a radius of 0.5, so they do not touch each other.
        engine::GameObject& ball = engine::GameObject::Create("Ball");
        ball.SetLayer(layer);
        ball.transform().SetPosition({x, 4.0f, 0.0f});
        ball.AddComponent<engine::Rigidbody>();
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return ball;
    };
    drop(LevelLayers::Prop, -2.0f);
    Frames(60);
    EXPECT_FALSE(lights->activeSelf());
    drop(LevelLayers::Player, 2.0f);
    bool opened = false;
    // Stops at the first frame in which the group is active. It closes again once the ball leaves,
    // so a look after a fixed number of frames could miss it.
    for (int frame = 0; frame < 120 && !opened; ++frame)
    {
        Frames(1);
        opened = lights->activeSelf();
    }
    EXPECT_TRUE(opened);
    Frames(120); // the ball falls on through the volume
    EXPECT_FALSE(lights->activeSelf());
}

}
}
