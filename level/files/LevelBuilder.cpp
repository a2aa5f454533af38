/*
 * Turns a checked LevelDocument into a tree of engine objects under a given root. BuildLevel sets
 * up the controller, finish effects, fog and ground itself, then hands splines, entities and
 * bindings to one BuildContext, whose name maps link those three steps. Their order matters:
 * splines and all entity objects must exist before an entity builder looks them up, and bindings
 * need the components the builders added. MakeLevelTemplate wraps the whole build in a callback,
 * so one document can be built again for each instantiation.
 */
#include "level/files/LevelBuilder.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/SplineContainer.h"
#include "gameplay/levels/FinishFX.h"
#include "gameplay/levels/FinishFirework.h"
#include "gameplay/levels/LevelController.h"
#include "level/files/LevelBindings.h"
#include "level/files/LevelEntityRegistry.h"
#include "level/files/LevelFog.h"
#include "level/files/LevelSurface.h"

namespace snowsling
{
namespace
{

// The pose goes in through the local setters, so it is relative to `parent` and moves with it.
engine::GameObject& CreateChild(std::string name, engine::Transform& parent, const LevelPose& pose)
{
    engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
    engine::Transform& transform = object.transform();
    transform.SetLocalPosition(pose.position);
    transform.SetLocalEulerAngles(pose.rotation);
    transform.SetLocalScale(pose.scale);
    return object;
}

constexpr int kConfettiParticles = 60;
constexpr int kFireworkParticles = 40;

/// A finish effect's particles: one burst when played, silent until then. A plain burst until
/// content gives the effects their look.
void AddBurst(engine::GameObject& object, int count)
{
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::MainModule& main = particles.main();
    main.playOnAwake = false;
    main.looping = false;
    main.duration = 2.0f;
    main.startLifetime = 2.0f;
    engine::ParticleSystem::EmissionModule& emission = particles.emission();
    // With no steady rate, the burst below is the only source of particles.
    emission.rateOverTime = 0.0f;
    emission.bursts.push_back({0.0f, count, 1, 0.01f});
}

// Terrain, ground boxes and ground meshes all pass through here, so each ground part carries a
// LevelSurface; a "Box" entity gets one only when its surface is not empty.
void AddSurface(engine::GameObject& object, const std::string& surface)
{
    object.AddComponent<LevelSurface>().name = surface;
}

// Rescales heights in metres to fractions and moves the lost offset into the object's position.
// Heights 10, 15 and 30 give low = 10 and range = 20, so they are stored as 0, 0.25 and 1; the
// terrain is then 20 high and raised by 10, which puts its surface back at 10, 15 and 30. The
// height list must not be empty, since its smallest and largest values are read at once.
void BuildTerrain(const LevelTerrainData& terrain, engine::Transform& ground)
{
    const auto [lowest, highest] = std::minmax_element(terrain.heights.begin(), terrain.heights.end());
    const float low = *lowest;
    // The engine's heights are fractions of the terrain's height; a flat field still needs one.
    const float range = *highest > low ? *highest - low : 1.0f;
    // Samples sit on the corners of the cells, so a side has one cell fewer than samples: 129
    // samples 8 metres apart span 128 * 8 = 1024 metres.
    const float extent = terrain.cellSize * static_cast<float>(terrain.resolution - 1);

    // Shared by the Terrain and the TerrainCollider, so both work from the same heights.
    auto data = std::make_shared<engine::TerrainData>();
    data->SetHeightmapResolution(terrain.resolution);
    data->SetSize({extent, range, extent});
    // The outer index is the row (z) and the inner one the column (x), matching the row-by-row
    // order of the document's heights.
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(terrain.resolution),
                                         std::vector<float>(static_cast<std::size_t>(terrain.resolution)));
    for (int row = 0; row < terrain.resolution; ++row)
        for (int column = 0; column < terrain.resolution; ++column)
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                (terrain.Height(column, row) - low) / range;
    data->SetHeights(0, 0, rows);

    LevelPose pose;
    // Adds back the minimum that the fractions leave out. In a flat field at 5 metres every
    // fraction is 0, and this offset alone gives the height.
    pose.position = terrain.position + engine::Vector3(0.0f, low, 0.0f);
    engine::GameObject& object = CreateChild("Terrain", ground, pose);
    object.SetLayer(terrain.layer);
    object.AddComponent<engine::Terrain>(data);
    object.AddComponent<engine::TerrainCollider>(data);
    AddSurface(object, terrain.surface);
}

// Gathers the static parts under one "Ground" object, which is given no pose of its own, so the
// poses in the file stay relative to the level root.
void BuildGround(const LevelGround& ground, engine::Transform& root)
{
    engine::Transform& group = engine::GameObject::Create("Ground", &root).transform();
    if (ground.terrain)
        BuildTerrain(*ground.terrain, group);
    for (const LevelGroundBox& box : ground.boxes)
    {
        engine::GameObject& object = CreateChild(box.name, group, box.pose);
        object.SetLayer(box.layer);
        object.AddComponent<engine::BoxCollider>().SetSize(box.size);
        AddSurface(object, box.surface);
    }
    for (const LevelGroundMesh& part : ground.meshes)
    {
        engine::GameObject& object = CreateChild(part.name, group, part.pose);
        object.SetLayer(part.layer);
        // Each part gets its own mesh, handed to the collider only once it is filled. No renderer
        // is added here, so the mesh serves collision alone.
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetName(part.name);
        mesh->SetVertices(part.vertices);
        mesh->SetTriangles(part.triangles);
        object.AddComponent<engine::MeshCollider>().SetSharedMesh(std::move(mesh));
        AddSurface(object, part.surface);
    }
}

/// The builders' view of the level while it is built.
class BuildContext final : public LevelBuildContext
{
public:
    // Keeps references only: the document and the root must outlive the context, which BuildLevel
    // holds as a local for one build.
    BuildContext(const LevelDocument& document, engine::GameObject& root) : _document(document), _root(root)
    {
    }

    const LevelDocument& document() const override { return _document; }
    engine::GameObject& root() const override { return _root; }
    // Valid only while BuildEntities runs a builder. Before and after that _current is null and
    // must not be dereferenced.
    const LevelEntity& entity() const override { return *_current; }
    engine::GameObject* FindEntity(std::string_view name) const override { return Find(_entities, name); }
    engine::SplineContainer* FindSpline(std::string_view name) const override { return Find(_splines, name); }

    // Must run before BuildEntities, because a builder may ask for a spline through FindSpline.
    void BuildSplines(engine::Transform& root)
    {
        engine::Transform& group = engine::GameObject::Create("Splines", &root).transform();
        for (const LevelSpline& spline : _document.splines)
        {
            std::vector<engine::BezierKnot> knots;
            knots.reserve(spline.points.size());
            for (const engine::Vector3& point : spline.points)
            {
                engine::BezierKnot knot(point);
                // The file gives positions only, so the tangents are left to be derived from the
                // neighbouring points.
                knot.mode = engine::KnotTangentMode::AutoSmooth;
                knots.push_back(knot);
            }
            auto& container =
                engine::GameObject::Create(spline.name, &group).AddComponent<engine::SplineContainer>();
            container.AddSpline(engine::Spline(std::move(knots), spline.closed));
            _splines.emplace(spline.name, &container);
        }
    }

    /// Every entity object first, then the builders in file order (parents before children),
    /// so a builder finds any entity of the level by name.
    void BuildEntities(engine::Transform& root)
    {
        engine::Transform& group = engine::GameObject::Create("Entities", &root).transform();
        for (const LevelEntity& entity : _document.entities)
            CreateEntity(entity, group);
        for (auto& [entity, object] : _order)
        {
            _current = entity;
            // Guarded stops an exception from leaving the loop, so one failing builder does not
            // keep the entities after it from being built.
            engine::Guarded([&] { entity->builder->Build(*object, entity->params.get(), *this); });
        }
        _current = nullptr;
    }

    // Asks the source's type for the event and gives it a callback that runs the target's
    // operation. The lookups are used without null tests because the parser refuses a binding
    // whose entity, event or operation is unknown. Call it after BuildEntities, which fills the
    // maps.
    void Bind(LevelBindings& bindings) const
    {
        for (const LevelBinding& binding : _document.bindings)
        {
            engine::GameObject* source = FindEntity(binding.source);
            engine::GameObject* target = FindEntity(binding.target);
            const LevelEntityType::Event* event = _typeOf.at(binding.source)->FindEvent(binding.event);
            const LevelEntityType::Operation* operation =
                _typeOf.at(binding.target)->FindOperation(binding.operation);
            // The callback outlives this context, so it holds a Ref to the target and its own copy
            // of the operation. If the target has been destroyed by the time the event fires,
            // TryGet gives null and nothing runs.
            bindings.Add(
                (*event)(*source, [target = engine::Ref<engine::GameObject>(target), run = *operation] {
                    if (engine::GameObject* object = target.TryGet())
                        run(*object);
                }));
        }
    }

private:
    // The maps compare with std::less<>, so a string_view is looked up without making a
    // std::string.
    template <class T>
    static T* Find(const std::map<std::string, T*, std::less<>>& objects, std::string_view name)
    {
        const auto found = objects.find(name);
        return found == objects.end() ? nullptr : found->second;
    }

    // Makes and records the objects but runs no builder. If A holds B and C and is followed by D,
    // _order becomes A, B, C, D.
    void CreateEntity(const LevelEntity& entity, engine::Transform& parent)
    {
        engine::GameObject& object = CreateChild(entity.name, parent, entity.pose);
        _entities.emplace(entity.name, &object);
        _typeOf.emplace(entity.name, entity.builder.get());
        // Points into the document's own vectors, which must not change during the build.
        _order.emplace_back(&entity, &object);
        for (const LevelEntity& child : entity.children)
            CreateEntity(child, object.transform());
        // Last, so the children were made under an active parent and only now go inactive
        // with it, as a whole.
        if (!entity.active)
            object.SetActive(false);
    }

    const LevelDocument& _document;
    engine::GameObject& _root;
    const LevelEntity* _current = nullptr;
    std::map<std::string, engine::GameObject*, std::less<>> _entities;
    // Plain pointers are enough here: each LevelEntity in the document holds a shared pointer to
    // its type.
    std::map<std::string, const LevelEntityType*, std::less<>> _typeOf;
    std::map<std::string, engine::SplineContainer*, std::less<>> _splines;
    // Kept beside the map because the map sorts by name and would lose the file order.
    std::vector<std::pair<const LevelEntity*, engine::GameObject*>> _order;
};

}

// Expects a fresh root: each call adds another controller, fog and bindings component and a full
// set of children.
void BuildLevel(const LevelDocument& document, engine::GameObject& root)
{
    engine::Transform& transform = root.transform();
    auto& controller = root.AddComponent<LevelController>();
    controller.Width = document.width;
    controller.RenderDistance = document.renderDistance;
    controller.Car = document.car;
    controller.ID = document.id;
    controller.Name = document.name;
    controller.SetCheckpoints(document.checkpoints);
    controller.SetSlingshotPoint(&CreateChild("SlingshotPoint", transform, document.slingshot).transform());
    controller.SetFinishLine(&CreateChild("finishline", transform, document.finish.line).transform());
    // Direct children of the root: the controller collects its finish effects there.
    int number = 0;
    // Numbering starts at 1 and restarts for the fireworks, so two of each give "Confetti 1",
    // "Confetti 2", "Firework 1" and "Firework 2".
    for (const LevelPose& pose : document.finish.confetti)
    {
        engine::GameObject& effect = CreateChild("Confetti " + std::to_string(++number), transform, pose);
        AddBurst(effect, kConfettiParticles);
        effect.AddComponent<FinishFX>();
    }
    number = 0;
    for (const LevelFirework& firework : document.finish.fireworks)
    {
        engine::GameObject& effect =
            CreateChild("Firework " + std::to_string(++number), transform, firework.pose);
        AddBurst(effect, kFireworkParticles);
        effect.AddComponent<FinishFirework>().SetExplosionDelay(firework.explosionDelay);
    }
    root.AddComponent<LevelFog>().settings = document.fog;

    BuildGround(document.ground, transform);
    BuildContext context(document, root);
    context.BuildSplines(transform);
    context.BuildEntities(transform);
    // Comes last because an event connects to what a builder put on the source object. Bound
    // earlier, a "Trigger" would have no InteractionTrigger yet, and its event would return an
    // empty connection.
    context.Bind(root.AddComponent<LevelBindings>());
}

engine::Template MakeLevelTemplate(std::shared_ptr<const LevelDocument> document)
{
    // Copied in a statement of its own, because the lambda's capture below moves the document
    // pointer away and the arguments of one call are evaluated in no fixed order.
    std::string name = document->name;
    return engine::Template(std::move(name), [document = std::move(document)](engine::GameObject& root) {
        BuildLevel(*document, root);
    });
}

}
