#pragma once

#include <utility>

#include "engine/core/Templates.h"

namespace engine
{
class GameObject;
}

namespace snowsling
{

class PoolConfig;

/// Implemented by every pooled component. The pool of a template is keyed by the template's
/// object and calls the hooks below on the instances it makes.
///
/// The engine cannot copy a scene object, only build one from a template: so a template object
/// carries, beside the hooks, the engine template its copies are built with (`Source`). Template
/// objects made by PoolSystem::CreateTemplateObject have it set; copies leave it empty.
class IPoolableItem
{
public:
    virtual ~IPoolableItem() = default;

    /// The template object that identifies the pool: for a component on a template, the
    /// template's own object.
    virtual engine::GameObject& Template() = 0;
    /// The sizing of the pool; null falls back to the defaults (with an error logged).
    virtual const snowsling::PoolConfig* PoolConfig() const = 0;
    /// Once, right after the pool made this instance.
    virtual void CreateByPool() = 0;
    /// Every time the instance is handed out.
    virtual void SpawnByPool() = 0;
    /// Every time the instance is returned.
    virtual void DespawnByPool() = 0;
    /// Just before the pool destroys the instance.
    virtual void DestroyByPool() = 0;

    /// The engine template that copies of this template object are built with.
    const engine::Template& Source() const { return _source; }
    void SetSource(engine::Template source) { _source = std::move(source); }

private:
    engine::Template _source;
};

}
