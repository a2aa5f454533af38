#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class GameObject;
class Transform;

/// Fills a freshly made root object with components and children. Runs inside a
/// creation batch: nothing is woken until the whole copy is built.
using TemplateBuilder = std::function<void(GameObject& root)>;

/// A reusable object template (a prefab): a named builder. Cheap to copy; an empty
/// Template builds nothing.
class Template
{
public:
    Template() = default;
    Template(std::string name, TemplateBuilder builder);

    const std::string& name() const { return _name; }
    bool IsValid() const { return _builder != nullptr; }
    explicit operator bool() const { return IsValid(); }
    /// Runs the builder on root.
    void Build(GameObject& root) const;

private:
    std::string _name;
    std::shared_ptr<const TemplateBuilder> _builder;
};

/// Process-wide registry of templates by name.
struct Templates
{
    static void Register(std::string name, TemplateBuilder builder);
    static bool Contains(std::string_view name);
    /// The registered template, or an empty one.
    static Template Get(std::string_view name);
    static void ResetForTests();
};

/// Builds a copy of the template named "<name>(Clone)", under parent when given (else in
/// the scene for new objects), woken after the whole copy is built.
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
GameObject& Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// By registered name; logs an error and returns null when no such template exists.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

/// Defers Awake/OnEnable of every component added while open until the outermost batch
/// closes, then runs them in creation order. Used by Instantiate and scene loading.
class CreationBatch
{
public:
    CreationBatch();
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;
};

}
