/*
 * Turns named builder functions into live object trees. A process-wide registry maps names to
 * templates; instantiating one creates the root object, then runs the builder on it, all inside a
 * CreationBatch that opens and closes a batch in Lifecycle. Lookup by name ends in the same path
 * once the template is found.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine
{

namespace
{

struct TemplateRegistry
{
    std::map<std::string, Template, std::less<>> byName;
};

TemplateRegistry g_templates;

}

// An empty std::function is stored as a null pointer, so IsValid is false and Build does nothing
// instead of throwing.
Template::Template(std::string name, TemplateBuilder builder)
    : _name(std::move(name)),
      _builder(builder ? std::make_shared<const TemplateBuilder>(std::move(builder)) : nullptr)
{
}

void Template::Build(GameObject& root) const
{
    if (_builder)
        (*_builder)(root);
}

// Registering a name again replaces its entry; copies handed out earlier keep their old builder
// alive through the shared pointer.
void Templates::Register(std::string name, TemplateBuilder builder)
{
    Template t(name, std::move(builder));
    g_templates.byName.insert_or_assign(std::move(name), std::move(t));
}

bool Templates::Contains(std::string_view name)
{
    return g_templates.byName.find(name) != g_templates.byName.end();
}

Template Templates::Get(std::string_view name)
{
    auto it = g_templates.byName.find(name);
    return it != g_templates.byName.end() ? it->second : Template();
}

void Templates::ResetForTests()
{
    g_templates.byName.clear();
}

GameObject& Instantiate(const Template& original, Transform* parent)
{
    CreationBatch batch;
    GameObject& root = GameObject::Create(original.name() + "(Clone)", parent);
    original.Build(root);
    return root;
}

GameObject& Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    CreationBatch batch;
    GameObject& root = GameObject::Create(original.name() + "(Clone)", parent);
    original.Build(root);
    // Set after Build, so it overrides a root pose chosen by the builder, and before the batch
    // closes, so Awake sees it.
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Instantiate(std::string_view templateName, Transform* parent)
{
    Template t = Templates::Get(templateName);
    if (!t)
    {
        Debug::LogError("The template '" + std::string(templateName) + "' you want to instantiate is null.");
        return nullptr;
    }
    return &Instantiate(t, parent);
}

CreationBatch::CreationBatch()
{
    Lifecycle::OpenBatch();
}

CreationBatch::~CreationBatch()
{
    Lifecycle::CloseBatch();
}

}
