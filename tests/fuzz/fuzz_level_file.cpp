// Level files: the bytes as a level file, read by the parser and checker, and a document it
// yields built into a scene and stepped. Properties: a file is either refused with one error
// naming it or yields a document; a document's invariants hold (names unique across the level,
// identifiers unique and not empty, the height field's grid matches its size, bindings name
// entities with that event and operation, mesh indices in range, numbers finite); building it
// gives the level root with the controller's fields from the file, and the physics steps on it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "gameplay/levels/LevelController.h"
#include "level/files/LevelBuilder.h"
#include "level/files/LevelEntityRegistry.h"
#include "level/files/LevelFileBuilders.h"
#include "level/files/LevelFileParser.h"
#include "level/files/LevelLayers.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using namespace snowsling;

// Given to the parser along with the text, and expected back at the start of any error, followed
// by a colon and a space.
constexpr std::string_view kFile = "Levels/level_fuzz.json";

bool Finite(const engine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A scale of zero on any axis is refused, negative zero included because it compares equal to
// zero; a negative scale passes.
bool FinitePose(const LevelPose& pose)
{
    return Finite(pose.position) && Finite(pose.rotation) && Finite(pose.scale) && pose.scale.x != 0.0f &&
           pose.scale.y != 0.0f && pose.scale.z != 0.0f;
}

// Serves one document only: nothing clears the sets, so a second document would be reported for
// repeating the names of the first.
struct Checker
{
    // Shared by entities, ground boxes, ground meshes and splines, so a box and an entity may not
    // have the same name.
    std::set<std::string> names;
    std::unordered_set<SerializableGuid> ids;
    // Borrowed pointers to the builders the document's entities hold, so the document has to
    // outlive this map. Only entities are entered, so a binding that names a box or a spline
    // fails.
    std::map<std::string, const LevelEntityType*> types;

    void Name(const std::string& name)
    {
        FUZZ_CHECK(!name.empty());
        FUZZ_CHECK(names.insert(name).second);
    }

    // Works depth first and puts children into the same sets as their parents, so a nested entity
    // may not repeat a name or identifier from any level of the tree.
    void Entity(const LevelEntity& entity)
    {
        Name(entity.name);
        FUZZ_CHECK(entity.builder != nullptr && entity.builder->name() == entity.type);
        FUZZ_CHECK(entity.params != nullptr);
        FUZZ_CHECK(FinitePose(entity.pose));
        // An entity may go without an identifier, but one that is present must be neither empty
        // nor repeated.
        if (entity.id)
        {
            FUZZ_CHECK(!entity.id->IsEmpty());
            FUZZ_CHECK(ids.insert(*entity.id).second);
        }
        types[entity.name] = entity.builder.get();
        for (const LevelEntity& child : entity.children)
            Entity(child);
    }

    // Entities have to be walked before bindings, because the binding checks look up the types
    // that Entity records.
    void Document(const LevelDocument& document)
    {
        FUZZ_CHECK(document.format == 1 && !document.id.IsEmpty() && !document.name.empty());
        FUZZ_CHECK(std::isfinite(document.width) && document.width > 0.0f);
        FUZZ_CHECK(std::isfinite(document.renderDistance) && document.renderDistance > 0.0f);
        FUZZ_CHECK(FinitePose(document.slingshot) && FinitePose(document.finish.line));
        FUZZ_CHECK(document.finish.confetti.size() <= LevelFileLimits::kMaxFinishEffects);
        // Strictly ascending: 10, 20 passes, while 10, 10 fails. The first has no predecessor to
        // compare with.
        for (std::size_t i = 0; i < document.checkpoints.size(); ++i)
            FUZZ_CHECK(std::isfinite(document.checkpoints[i]) &&
                       (i == 0 || document.checkpoints[i] > document.checkpoints[i - 1]));
        if (const auto& terrain = document.ground.terrain)
        {
            FUZZ_CHECK(terrain->resolution >= 2 &&
                       terrain->resolution <= LevelFileLimits::kMaxTerrainResolution);
            // Both factors are widened before the multiplication, so the product is not computed
            // in int. A resolution of 3 needs exactly 9 heights.
            FUZZ_CHECK(terrain->heights.size() == static_cast<std::size_t>(terrain->resolution) *
                                                      static_cast<std::size_t>(terrain->resolution));
            // NaN already fails the first comparison, but infinity passes it, hence the second
            // test.
            FUZZ_CHECK(terrain->cellSize > 0.0f && std::isfinite(terrain->cellSize));
            for (float height : terrain->heights)
                FUZZ_CHECK(std::isfinite(height));
        }
        for (const LevelGroundBox& box : document.ground.boxes)
        {
            Name(box.name);
            FUZZ_CHECK(FinitePose(box.pose) && box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f);
        }
        for (const LevelGroundMesh& mesh : document.ground.meshes)
        {
            Name(mesh.name);
            FUZZ_CHECK(!mesh.triangles.empty() && mesh.triangles.size() % 3 == 0);
            // With 4 vertices the valid indices are 0 to 3. The sign is tested before the cast,
            // which would turn -1 into a huge number.
            for (int index : mesh.triangles)
                FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < mesh.vertices.size());
        }
        for (const LevelSpline& spline : document.splines)
        {
            Name(spline.name);
            FUZZ_CHECK(spline.points.size() >= 2);
        }
        for (const LevelEntity& entity : document.entities)
            Entity(entity);
        for (const LevelBinding& binding : document.bindings)
        {
            // Must come before the two lookups below: operator[] on an unknown name would insert a
            // null pointer, which they would then dereference.
            FUZZ_CHECK(types.contains(binding.source) && types.contains(binding.target));
            FUZZ_CHECK(types[binding.source]->FindEvent(binding.event) != nullptr);
            FUZZ_CHECK(types[binding.target]->FindOperation(binding.operation) != nullptr);
        }
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snowsling::fuzz::FuzzSession::BeginInput();
    // Repeated for every input because BeginInput resets the engine's statics, and done before
    // parsing because each parsed entity must already carry its builder.
    RegisterLevelLayers();
    RegisterLevelFileBuilders();
    // The input has no terminating null, so the view takes its length from size.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const LevelParseResult result = ParseLevelFile(std::string(kFile), text);
    // Exactly one of the two must be set: a document with an error text fails, and so does a
    // missing document without one.
    FUZZ_CHECK((result.document == nullptr) != result.error.empty());
    if (!result.document)
    {
        FUZZ_CHECK(result.error.starts_with(std::string(kFile) + ": "));
        FUZZ_CHECK(result.error.size() < 2048);
        return 0;
    }
    Checker().Document(*result.document);

    engine::GameObject& root = engine::Instantiate(MakeLevelTemplate(result.document));
    const auto* controller = root.GetComponent<LevelController>();
    FUZZ_CHECK(controller != nullptr);
    FUZZ_CHECK(controller->Name == result.document->name && controller->ID == result.document->id);
    FUZZ_CHECK(controller->Checkpoints() == result.document->checkpoints);
    snowsling::fuzz::FuzzSession::Frames(3);
    return 0;
}
