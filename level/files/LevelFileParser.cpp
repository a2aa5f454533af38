/*
 * Turns the text of a level file into a LevelDocument, or into one error message that names the
 * file and, where known, the field. ParseLevelFile checks the size, parses the JSON and hands it
 * to a Parser, which reads the sections and keeps tables of names, identifiers and entity types on
 * the way. Sections are read through a LevelReader and closed with RefuseUnread, so a field that
 * nothing asked for is an error. Entities must be read before bindings, whose checks rely on the
 * type table.
 */
#include "level/files/LevelFileParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/saves/Base64.h"
#include "level/files/LevelEntityRegistry.h"
#include "level/files/LevelReader.h"

namespace snowsling
{
namespace
{

constexpr int kFormat = 1;

// All three fields are optional; without them the object sits at its parent's origin, unrotated
// and at scale 1. The caller calls RefuseUnread itself, once it has read its own fields too.
LevelPose ReadPose(LevelReader& reader)
{
    LevelPose pose;
    pose.position = reader.Vector("position", engine::Vector3::zero);
    pose.rotation = reader.Vector("rotation", engine::Vector3::zero);
    pose.scale = reader.Vector("scale", engine::Vector3::one);
    // A flat scale leaves colliders without volume and transforms without an inverse.
    constexpr float kMinScale = 0.0001f;
    // Compares absolute values, so a mirroring scale of -1 passes while 0.00005 and -0.00005 are
    // refused.
    if (std::abs(pose.scale.x) < kMinScale || std::abs(pose.scale.y) < kMinScale ||
        std::abs(pose.scale.z) < kMinScale)
        reader.Fail("scale", "every component must be at least 0.0001 away from 0");
    return pose;
}

// A ground part without a surface becomes "Snow". This default belongs to the ground; a "Box"
// entity without one has no surface at all.
std::string ReadSurface(LevelReader& reader)
{
    return reader.Has("surface") ? reader.Name("surface") : reader.String("surface", "Snow");
}

// Identifiers are read in the form the game writes them to JSON (the Base64 text of the 16
// bytes: 24 characters ending in "==") or as GUID text, which is easier to write by hand.
bool ParseGuid(std::string_view text, SerializableGuid& id)
{
    // Cleared first, so the early return below leaves the empty identifier and not an old value.
    id = SerializableGuid();
    // GUID text contains no "=", so the two forms cannot be confused.
    if (text.size() == 24 && text.ends_with("=="))
    {
        const std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
        // The size is tested before the copy, which writes into a fixed array and would run past
        // its end if more bytes had been decoded.
        if (!bytes || bytes->size() != std::tuple_size_v<SerializableGuid::Bytes>)
            return false;
        SerializableGuid::Bytes raw{};
        std::copy(bytes->begin(), bytes->end(), raw.begin());
        id = SerializableGuid(raw);
        return true;
    }
    return SerializableGuid::TryParse(text, id);
}

SerializableGuid ReadGuid(LevelReader& reader, std::string_view key)
{
    const std::string text = reader.Name(key);
    SerializableGuid id;
    if (!ParseGuid(text, id))
        reader.Fail(key, "not an identifier: " + QuoteLevelText(text));
    if (id.IsEmpty())
        reader.Fail(key, "must not be the empty identifier");
    return id;
}

/// Reads the whole file, keeping the names and identifiers met so far.
class Parser
{
public:
    // Use a new Parser for each file: the tables and the entity count are not cleared here, so a
    // second call would report names from the first file as duplicates.
    std::shared_ptr<LevelDocument> Read(const nlohmann::json& json)
    {
        auto document = std::make_shared<LevelDocument>();
        LevelReader top(json, "");
        // Checked before the other fields, so a file of another format gets a message about its
        // format and not about some field. The wide range lets a number such as 2 through to the
        // test below, which names the supported format.
        const int format = top.Int("format", 0, INT_MAX);
        if (format != kFormat)
            top.Fail("format", "unsupported format " + std::to_string(format) + " (this game reads " +
                                   std::to_string(kFormat) + ")");
        document->format = format;
        document->id = ReadGuid(top, "id");
        document->name = top.Name("name");
        {
            LevelReader slingshot = top.Object("slingshot");
            document->slingshot = ReadPose(slingshot);
            slingshot.RefuseUnread();
        }
        ReadFinish(top.Object("finish"), document->finish);
        document->width = top.Float("width", 256.0f, 1.0f, 100000.0f);
        document->renderDistance = top.Float("renderDistance", 1000.0f, 1.0f, LevelReader::kLimit);
        // An absent car leaves the optional empty. The result of Raw is not used; the call is
        // there so that the field counts as asked for when RefuseUnread runs.
        if (top.Has("car"))
            document->car = top.Int("car", 0, INT_MAX);
        else
            top.Raw("car");
        document->checkpoints =
            top.Floats("checkpoints", LevelFileLimits::kMaxCheckpoints, 0.0f, LevelReader::kLimit);
        // Checkpoints must strictly increase: 100, 250, 250 fails at checkpoints[2]. Starting at 1
        // lets an empty list or a single checkpoint pass, and the negated comparison would refuse
        // a NaN as well.
        for (std::size_t i = 1; i < document->checkpoints.size(); ++i)
            if (!(document->checkpoints[i] > document->checkpoints[i - 1]))
                throw LevelFileError("checkpoints[" + std::to_string(i) + "]",
                                     "must be greater than the checkpoint before it");
        // Without a "fog" section the defaults of LevelFogSettings stay, which leave the fog
        // disabled.
        if (auto fog = top.OptionalObject("fog"))
            ReadFog(*fog, document->fog);
        if (auto ground = top.OptionalObject("ground"))
            ReadGround(*ground, document->ground);
        // Splines before entities, so an entity's params could name one that is already known.
        for (LevelReader& spline : top.Objects("splines", LevelFileLimits::kMaxSplines))
            document->splines.push_back(ReadSpline(spline));
        for (LevelReader& entity : top.Objects("entities", LevelFileLimits::kMaxEntities))
            document->entities.push_back(ReadEntity(entity, 1));
        // Read after all entities, because _types is complete only then. A binding can therefore
        // name an entity at any depth, wherever it stands in the file.
        for (LevelReader& binding : top.Objects("bindings", LevelFileLimits::kMaxBindings))
            document->bindings.push_back(ReadBinding(binding));
        top.RefuseUnread();
        return document;
    }

private:
    void ReadFinish(LevelReader finish, LevelFinishData& data)
    {
        LevelReader line = finish.Object("line");
        data.line = ReadPose(line);
        line.RefuseUnread();
        for (LevelReader& effect : finish.Objects("confetti", LevelFileLimits::kMaxFinishEffects))
        {
            data.confetti.push_back(ReadPose(effect));
            effect.RefuseUnread();
        }
        for (LevelReader& effect : finish.Objects("fireworks", LevelFileLimits::kMaxFinishEffects))
        {
            LevelFirework firework;
            firework.pose = ReadPose(effect);
            firework.explosionDelay = effect.Float("explosionDelay", 0.0f, 0.0f, 60.0f);
            effect.RefuseUnread();
            data.fireworks.push_back(firework);
        }
        finish.RefuseUnread();
    }

    // The values already in `settings` serve as fallbacks, so the defaults are kept in
    // LevelFogSettings alone.
    static void ReadFog(LevelReader& fog, LevelFogSettings& settings)
    {
        settings.enabled = fog.Bool("enabled", settings.enabled);
        settings.color = fog.Colour("color", settings.color);
        settings.density = fog.Float("density", settings.density, 0.0001f, 10.0f);
        settings.onFinishDistance =
            fog.Float("onFinishDistance", settings.onFinishDistance, 0.01f, LevelReader::kLimit);
        settings.onFinishThreshold =
            fog.Float("onFinishThreshold", settings.onFinishThreshold, 0.01f, LevelReader::kLimit);
        fog.RefuseUnread();
    }

    void ReadGround(LevelReader& ground, LevelGround& data)
    {
        if (auto terrain = ground.OptionalObject("terrain"))
            data.terrain = ReadTerrain(*terrain);
        for (LevelReader& box : ground.Objects("boxes", LevelFileLimits::kMaxGroundParts))
        {
            LevelGroundBox part;
            part.name = ReadName(box);
            part.pose = ReadPose(box);
            part.size = box.Size("size");
            part.layer = box.Layer("layer", "Ground");
            part.surface = ReadSurface(box);
            box.RefuseUnread();
            data.boxes.push_back(std::move(part));
        }
        for (LevelReader& mesh : ground.Objects("meshes", LevelFileLimits::kMaxGroundParts))
            data.meshes.push_back(ReadMesh(mesh));
        ground.RefuseUnread();
    }

    static LevelTerrainData ReadTerrain(LevelReader& terrain)
    {
        LevelTerrainData data;
        data.position = terrain.Vector("position", engine::Vector3::zero);
        data.cellSize = terrain.Float("cellSize", 0.01f, 1000.0f);
        // Two samples per side are the least that make a cell; with one, the builder's extent of
        // cellSize * (resolution - 1) would be 0.
        data.resolution = terrain.Int("resolution", 2, LevelFileLimits::kMaxTerrainResolution);
        const std::size_t samples =
            static_cast<std::size_t>(data.resolution) * static_cast<std::size_t>(data.resolution);
        // Counts the heights on the raw JSON before converting them, so the message can give both
        // numbers: a resolution of 3 needs 9 heights. A value that is not an array skips this test
        // and is left to Floats.
        const nlohmann::json* heights = terrain.Raw("heights");
        if (heights == nullptr)
            terrain.Fail("heights", "required field is missing");
        if (heights->is_array() && heights->size() != samples)
            terrain.Fail("heights", "holds " + std::to_string(heights->size()) + " heights; a grid of " +
                                        std::to_string(data.resolution) + " x " +
                                        std::to_string(data.resolution) + " needs " +
                                        std::to_string(samples));
        data.heights = terrain.Floats("heights", samples, -100000.0f, 100000.0f);
        // Terrain falls back to the "Default" layer, while ground boxes and meshes fall back to
        // "Ground".
        data.layer = terrain.Layer("layer", "Default");
        data.surface = ReadSurface(terrain);
        terrain.RefuseUnread();
        return data;
    }

    LevelGroundMesh ReadMesh(LevelReader& mesh)
    {
        LevelGroundMesh part;
        part.name = ReadName(mesh);
        part.pose = ReadPose(mesh);
        part.vertices = mesh.Vectors("vertices", 3, LevelFileLimits::kMaxMeshVertices);
        // Indices are read as floats, with the range check keeping them below the vertex count:
        // 100 vertices allow 0 to 99. A float holds each whole number exactly only up to 16777216,
        // so kMaxMeshVertices must not go beyond that.
        const float vertexCount = static_cast<float>(part.vertices.size());
        const std::vector<float> indices =
            mesh.Floats("triangles", LevelFileLimits::kMaxMeshIndices, 0.0f, vertexCount - 1.0f);
        // The empty list needs its own test because 0 % 3 is 0 too. Six indices make two
        // triangles; seven are refused.
        if (indices.empty() || indices.size() % 3 != 0)
            mesh.Fail("triangles",
                      "needs three vertex indices per triangle, found " + std::to_string(indices.size()));
        part.triangles.reserve(indices.size());
        for (std::size_t i = 0; i < indices.size(); ++i)
        {
            // The cast to int drops the fraction, so 2.5 becomes 2, no longer matches and is
            // refused with its position in the list.
            if (indices[i] != static_cast<float>(static_cast<int>(indices[i])))
                throw LevelFileError(mesh.PathOf("triangles") + "[" + std::to_string(i) + "]",
                                     "expected a vertex index, found " + FormatLevelNumber(indices[i]));
            part.triangles.push_back(static_cast<int>(indices[i]));
        }
        part.layer = mesh.Layer("layer", "Ground");
        part.surface = ReadSurface(mesh);
        mesh.RefuseUnread();
        return part;
    }

    LevelSpline ReadSpline(LevelReader& reader)
    {
        LevelSpline spline;
        spline.name = ReadName(reader);
        spline.points = reader.Vectors("points", 2, LevelFileLimits::kMaxSplinePoints);
        spline.closed = reader.Bool("closed", false);
        reader.RefuseUnread();
        return spline;
    }

    // Reads one entity and, by recursion, its children; `depth` is 1 for an entity directly in the
    // level's list. The entity's own fields are finished before its first child is read, so an
    // error in a parent is reported before one in its children.
    LevelEntity ReadEntity(LevelReader& reader, int depth)
    {
        // Counts across all depths. The limit passed to Objects holds for one list only, and
        // several nested lists could together exceed it.
        if (++_entityCount > LevelFileLimits::kMaxEntities)
            throw LevelFileError(reader.path(), "more than " + std::to_string(LevelFileLimits::kMaxEntities) +
                                                    " entities in the level");
        LevelEntity entity;
        entity.type = reader.Name("type");
        // The entity keeps this shared pointer, so the params read below and the later build use
        // the same registration, even if the name is registered again in between.
        entity.builder = LevelEntityRegistry::Find(entity.type);
        if (entity.builder == nullptr)
            reader.Fail("type", "unknown entity type " + QuoteLevelText(entity.type));
        entity.name = ReadName(reader);
        if (reader.Has("id"))
        {
            const SerializableGuid id = ReadGuid(reader, "id");
            const auto [first, added] = _ids.emplace(id, reader.PathOf("id"));
            if (!added)
                reader.Fail("id", "duplicate id " + QuoteLevelText(id.ToString()) + " (first at " +
                                      first->second + ")");
            entity.id = id;
        }
        else
            reader.Raw("id");
        entity.pose = ReadPose(reader);
        entity.active = reader.Bool("active", true);
        {
            const nlohmann::json empty = nlohmann::json::object();
            // Missing params are read as an empty object, so the type's reader still runs and can
            // apply its defaults or refuse a missing required field.
            const nlohmann::json* raw = reader.Raw("params");
            LevelReader params(raw != nullptr ? *raw : empty, reader.PathOf("params"));
            entity.params = entity.builder->Read(params);
            // Runs after the type's reader, so what that reader did not ask for, such as a
            // misspelt field, is refused.
            params.RefuseUnread();
        }
        const std::vector<LevelReader> children = reader.Objects("children", LevelFileLimits::kMaxEntities);
        // An entity at the deepest level may exist but not hold children. This bounds the
        // recursion here and also the one in the builder's CreateEntity.
        if (!children.empty() && depth >= LevelFileLimits::kMaxEntityDepth)
            reader.Fail("children", "entities nest deeper than " +
                                        std::to_string(LevelFileLimits::kMaxEntityDepth) + " levels");
        reader.RefuseUnread();
        _types.emplace(entity.name, entity.builder.get());
        for (const LevelReader& child : children)
        {
            LevelReader childReader = child;
            entity.children.push_back(ReadEntity(childReader, depth + 1));
        }
        return entity;
    }

    // Checks both ends of the binding, so the builder can connect it without tests of its own. The
    // event is looked up on the source's type and the operation on the target's, where "Activate"
    // and "Deactivate" are found for every type.
    LevelBinding ReadBinding(LevelReader& reader)
    {
        LevelBinding binding;
        binding.source = reader.Name("source");
        binding.event = reader.Name("event");
        binding.target = reader.Name("target");
        binding.operation = reader.Name("operation");
        reader.RefuseUnread();
        const LevelEntityType* source = EntityType(reader, "source", binding.source);
        if (source->FindEvent(binding.event) == nullptr)
            reader.Fail("event", "the entity " + QuoteLevelText(binding.source) + " (" + source->name() +
                                     ") has no event " + QuoteLevelText(binding.event));
        const LevelEntityType* target = EntityType(reader, "target", binding.target);
        if (target->FindOperation(binding.operation) == nullptr)
            reader.Fail("operation", "the entity " + QuoteLevelText(binding.target) + " (" + target->name() +
                                         ") has no operation " + QuoteLevelText(binding.operation));
        return binding;
    }

    const LevelEntityType* EntityType(const LevelReader& reader, std::string_view key,
                                      const std::string& name) const
    {
        // Fail throws, so the iterator is used below only when the name was found.
        const auto found = _types.find(name);
        if (found == _types.end())
            reader.Fail(key, "no entity is named " + QuoteLevelText(name));
        return found->second;
    }

    /// Names are unique across the level: entities at every depth, ground parts and splines.
    std::string ReadName(LevelReader& reader)
    {
        std::string name = reader.Name("name");
        // A failed emplace leaves the table as it was and returns the earlier entry, whose path
        // tells the reader of the message where the name was first used.
        const auto [first, added] = _names.emplace(name, reader.PathOf("name"));
        if (!added)
            reader.Fail("name",
                        "duplicate name " + QuoteLevelText(name) + " (first at " + first->second + ")");
        return name;
    }

    std::map<std::string, std::string, std::less<>> _names;
    // Identifiers are unique across the level too; the value is the path of the first use.
    std::unordered_map<SerializableGuid, std::string> _ids;
    // Filled by ReadEntity for the checks in ReadBinding. The pointers stay valid because the
    // entities hold shared pointers to their types.
    std::map<std::string, const LevelEntityType*, std::less<>> _types;
    std::size_t _entityCount = 0;
};

// With a path the result looks like "Levels/level_1.json: checkpoints[2]: must be greater than the
// checkpoint before it"; with an empty path the middle part is left out.
std::string Locate(const std::string& file, const std::string& path, const std::string& message)
{
    return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
}

}

// Sets the document on success and the error on failure, and reports a refused file through the
// result instead of an exception.
LevelParseResult ParseLevelFile(std::string file, std::string_view text)
{
    LevelParseResult result;
    // Tested before parsing, so an oversized text costs no parsing work. The shift by 20 turns
    // bytes into MiB: 16777216 >> 20 is 16.
    if (text.size() > LevelFileLimits::kMaxFileBytes)
    {
        result.error = Locate(file, "",
                              "the file is larger than " +
                                  std::to_string(LevelFileLimits::kMaxFileBytes >> 20) + " MiB");
        return result;
    }
    nlohmann::json json;
    try
    {
        // The arguments after the text mean no callback, exceptions on malformed input, and
        // comments in the JSON are skipped.
        json = nlohmann::json::parse(text, nullptr, true, true);
    }
    catch (const nlohmann::json::exception& error)
    {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without its bracketed id.
        std::string what = error.what();
        if (const std::size_t end = what.find("] ");
            what.starts_with("[json.exception.") && end != std::string::npos)
            what.erase(0, end + 2);
        // The parser quotes the last token it read, which a hostile file can make huge.
        constexpr std::size_t kShown = 300;
        if (what.size() > kShown)
            what = what.substr(0, kShown) + "...";
        result.error = Locate(file, "", "malformed JSON: " + what);
        return result;
    }
    try
    {
        std::shared_ptr<LevelDocument> document = Parser().Read(json);
        // The file name is moved only after Read has succeeded, because the handlers below still
        // need it for their messages when Read throws.
        document->file = std::move(file);
        result.document = std::move(document);
    }
    catch (const LevelFileError& error)
    {
        // Handled ahead of the general case because this error carries the path of the field,
        // which the other handler cannot give.
        result.error = Locate(file, error.path(), error.what());
    }
    catch (const std::exception& error)
    {
        // A params reader that failed in its own way; the file is refused all the same.
        result.error = Locate(file, "", std::string("cannot read the level: ") + error.what());
    }
    return result;
}

}
