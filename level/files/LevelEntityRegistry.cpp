/*
 * Keeps the process-wide table from type names to entity types, and answers lookups of a type's
 * operations and events. Both forms of Register end in Add, which returns the stored type so that
 * AddOperation and AddEvent can be chained onto it. A type must be registered before a file that
 * names it is parsed; after that the document holds its own shared pointer and no longer needs the
 * table.
 */
#include "level/files/LevelEntityRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace snowsling
{
namespace
{

struct Registry
{
    std::map<std::string, std::shared_ptr<LevelEntityType>, std::less<>> types;
};

engine::ProcessState<Registry> g_registry;

// Searches in the order of adding, so the first of two equal names wins. The result points into
// the vector, and adding another entry can invalidate it.
template <class Entry>
const typename Entry::second_type* FindNamed(const std::vector<Entry>& entries, std::string_view name)
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == name; });
    return found == entries.end() ? nullptr : &found->second;
}

// These live at namespace scope so that FindOperation can return their addresses.
const LevelEntityType::Operation kActivate = [](engine::GameObject& object) { object.SetActive(true); };
const LevelEntityType::Operation kDeactivate = [](engine::GameObject& object) { object.SetActive(false); };

}

LevelEntityType::LevelEntityType(std::string name, Reader reader, Builder builder)
    : _name(std::move(name)), _reader(std::move(reader)), _builder(std::move(builder))
{
}

LevelEntityType& LevelEntityType::AddOperation(std::string name, Operation operation)
{
    _operations.emplace_back(std::move(name), std::move(operation));
    return *this;
}

LevelEntityType& LevelEntityType::AddEvent(std::string name, Event event)
{
    _events.emplace_back(std::move(name), std::move(event));
    return *this;
}

const LevelEntityType::Operation* LevelEntityType::FindOperation(std::string_view name) const
{
    // The type's own list comes first, so a type can supply its own "Activate" or "Deactivate".
    if (const Operation* own = FindNamed(_operations, name))
        return own;
    if (name == "Activate")
        return &kActivate;
    if (name == "Deactivate")
        return &kDeactivate;
    return nullptr;
}

const LevelEntityType::Event* LevelEntityType::FindEvent(std::string_view name) const
{
    return FindNamed(_events, name);
}

// Goes through the templated form with an empty struct, so types with and without params share one
// path. The reader asks for no field, which is why any field in "params" is refused afterwards.
LevelEntityType&
LevelEntityRegistry::Register(std::string type,
                              std::function<void(engine::GameObject&, LevelBuildContext&)> build)
{
    struct NoParams
    {
    };
    return Register<NoParams>(
        std::move(type), [](LevelReader&) { return NoParams{}; },
        [build = std::move(build)](engine::GameObject& object, const NoParams&, LevelBuildContext& context) {
            build(object, context);
        });
}

std::shared_ptr<const LevelEntityType> LevelEntityRegistry::Find(std::string_view type)
{
    const auto& types = g_registry->types;
    const auto found = types.find(type);
    return found == types.end() ? nullptr : found->second;
}

void LevelEntityRegistry::ResetForTests()
{
    g_registry.ResetNow();
}

LevelEntityType& LevelEntityRegistry::Add(std::shared_ptr<LevelEntityType> type)
{
    // Indexing creates an empty slot for a new name, so a slot that is not null means the name was
    // taken. Documents that hold the replaced type keep it alive.
    auto& slot = g_registry->types[type->name()];
    if (slot != nullptr)
        engine::Debug::LogWarning("LevelEntityRegistry: the entity type \"" + type->name() +
                                  "\" was registered again; the new builder replaces the old");
    slot = std::move(type);
    return *slot;
}

}
