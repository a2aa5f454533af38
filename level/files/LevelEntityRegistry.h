#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "level/files/LevelReader.h"

namespace engine
{
class GameObject;
class SplineContainer;
}

namespace snowsling
{

struct LevelDocument;
struct LevelEntity;

/// What a builder may look at while a level is built: the document, the level's root, the
/// entity being built and the other named objects. Every entity object exists (posed, named,
/// empty) before the first builder runs, so a builder can find any entity by name.
class LevelBuildContext
{
public:
    virtual ~LevelBuildContext() = default;
    virtual const LevelDocument& document() const = 0;
    virtual engine::GameObject& root() const = 0;
    /// The entity whose builder runs now.
    virtual const LevelEntity& entity() const = 0;
    /// The object of the entity named `name`, or null.
    virtual engine::GameObject* FindEntity(std::string_view name) const = 0;
    /// The spline container of the spline named `name`, or null.
    virtual engine::SplineContainer* FindSpline(std::string_view name) const = 0;
};

/// One entity type: how its params are read and checked (at load time, so a refusal names
/// the file), how an entity of it is built (which cannot fail), and the named operations and
/// events that bindings connect.
class LevelEntityType
{
public:
    /// Reads and checks the params; throws LevelFileError (through the reader) to refuse.
    using Reader = std::function<std::shared_ptr<const void>(LevelReader&)>;
    /// Fills the entity's object; params is what the reader made.
    using Builder = std::function<void(engine::GameObject&, const void* params, LevelBuildContext&)>;
    /// Runs on the target object of a binding.
    using Operation = std::function<void(engine::GameObject&)>;
    /// Connects `fire` to the event of an entity object built by this type; the connection
    /// lives as long as the level.
    using Event = std::function<engine::Connection(engine::GameObject&, std::function<void()> fire)>;

    LevelEntityType(std::string name, Reader reader, Builder builder);

    const std::string& name() const { return _name; }

    LevelEntityType& AddOperation(std::string name, Operation operation);
    LevelEntityType& AddEvent(std::string name, Event event);

    /// The type's operation, else one every entity has ("Activate", "Deactivate"); null when neither.
    const Operation* FindOperation(std::string_view name) const;
    const Event* FindEvent(std::string_view name) const;

    std::shared_ptr<const void> Read(LevelReader& params) const { return _reader(params); }
    void Build(engine::GameObject& object, const void* params, LevelBuildContext& context) const
    {
        _builder(object, params, context);
    }

private:
    std::string _name;
    Reader _reader;
    Builder _builder;
    std::vector<std::pair<std::string, Operation>> _operations;
    std::vector<std::pair<std::string, Event>> _events;
};

/// The entity types level files may name: the stand-in for prefabs. The owner of a type
/// registers it once at start-up (content's composition, or a test):
///
///     struct PadParams { float force = 10.0f; };
///     LevelEntityRegistry::Register<PadParams>(
///         "SpeedPad",
///         [](LevelReader& params) { return PadParams{params.Float("force", 10.0f, 0.0f, 1000.0f)}; },
///         [](engine::GameObject& object, const PadParams& pad, LevelBuildContext&) { ... })
///         .AddOperation("Disable", [](engine::GameObject& object) { ... });
///
/// A second registration of a name replaces the first, with a warning. Documents keep the
/// types they were read with, so a document stays buildable after a reset.
struct LevelEntityRegistry
{
    template <class Params, class ReadParams, class BuildEntity>
    static LevelEntityType& Register(std::string type, ReadParams read, BuildEntity build)
    {
        static_assert(std::is_invocable_r_v<Params, ReadParams&, LevelReader&>,
                      "the reader takes a LevelReader& and returns the params");
        static_assert(
            std::is_invocable_v<BuildEntity&, engine::GameObject&, const Params&, LevelBuildContext&>,
            "the builder takes (GameObject&, const Params&, LevelBuildContext&)");
        return Add(std::make_shared<LevelEntityType>(
            std::move(type),
            [read = std::move(read)](LevelReader& params) mutable -> std::shared_ptr<const void> {
                return std::make_shared<const Params>(read(params));
            },
            [build = std::move(build)](engine::GameObject& object, const void* params,
                                       LevelBuildContext& context) mutable {
                build(object, *static_cast<const Params*>(params), context);
            }));
    }

    /// A type without params (an entity of it with "params" holding any field is refused).
    static LevelEntityType& Register(std::string type,
                                     std::function<void(engine::GameObject&, LevelBuildContext&)> build);

    /// The registered type, or null.
    static std::shared_ptr<const LevelEntityType> Find(std::string_view type);
    static bool Contains(std::string_view type) { return Find(type) != nullptr; }

    /// Forgets every type (ResetAllStatics does it too).
    static void ResetForTests();

private:
    static LevelEntityType& Add(std::shared_ptr<LevelEntityType> type);
};

}
