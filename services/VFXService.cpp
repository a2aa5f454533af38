#include "services/VFXService.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/services/IPlayerEntity.h"

namespace snowsling
{

namespace
{

constexpr std::string_view kHolderName = "[VFX_Service_Pool]";
constexpr std::string_view kCopySuffix = "(Clone)";
constexpr bool kCollectionCheck = true;
constexpr int kDefaultCapacity = 10;
constexpr int kMaxSize = 10000;

void LogNoParticleSystem(std::string_view name)
{
    engine::Debug::LogError("[VFXService] " + std::string(name) + ": the effect has no particle system");
}

/// The registered template a template object was built from: its own name, or the name
/// its copy was given.
engine::Template SourceOf(const engine::GameObject& templateObject)
{
    const std::string& name = templateObject.name();
    if (engine::Template own = engine::Templates::Get(name))
        return own;
    if (name.ends_with(kCopySuffix))
        return engine::Templates::Get(std::string_view(name).substr(0, name.size() - kCopySuffix.size()));
    return {};
}

/// Order does not matter in the lists, so removal moves the last entry into the gap.
template <typename T>
void RemoveAt(std::vector<T>& list, std::size_t index)
{
    list[index] = std::move(list.back());
    list.pop_back();
}

}

VFXService::VFXService()
{
    EnsureHolder();
}

VFXService::~VFXService() = default;

engine::GameObject* VFXService::Holder() const
{
    return _holder.TryGetAlive();
}

engine::GameObject& VFXService::EnsureHolder()
{
    if (engine::GameObject* holder = _holder.TryGetAlive())
        return *holder;
    engine::GameObject& holder = engine::GameObject::Create(std::string(kHolderName));
    engine::SceneManager::DontDestroyOnLoad(holder);
    _holder = &holder;
    return holder;
}

std::uint64_t VFXService::KeyOf(const Handle& instance)
{
    return (static_cast<std::uint64_t>(instance.RawIndex()) << 32) | instance.RawGeneration();
}

VFXService::Handle VFXService::Create(const engine::Template& source, int templateKey,
                                      const std::string& templateName)
{
    engine::GameObject& copy = engine::Instantiate(source, &EnsureHolder().transform());
    auto* system = copy.GetComponent<engine::ParticleSystem>();
    if (system == nullptr)
    {
        LogNoParticleSystem(templateName);
        engine::Object::Destroy(copy);
        return {};
    }
    Handle instance(system);
    _instanceToTemplateMap[KeyOf(instance)] = templateKey;
    return instance;
}

VFXService::EffectPool* VFXService::PoolFor(engine::ParticleSystem& effectTemplate)
{
    const int key = effectTemplate.GetInstanceID();
    if (auto found = _pools.find(key); found != _pools.end())
        return &found->second;

    engine::GameObject& templateObject = effectTemplate.gameObject();
    if (!effectTemplate.Object::IsAlive() || !templateObject.IsAlive())
    {
        LogNoParticleSystem(templateObject.name());
        return nullptr;
    }
    engine::Template source = SourceOf(templateObject);
    if (!source)
    {
        engine::Debug::LogError("[VFXService] " + templateObject.name() +
                                ": no registered template to copy the effect from");
        return nullptr;
    }

    engine::PoolCallbacks<Handle> callbacks;
    callbacks.create = [this, source, key, name = templateObject.name()] {
        return Create(source, key, name);
    };
    callbacks.onGet = [](Handle& instance) {
        if (engine::ParticleSystem* system = instance.TryGetAlive())
            system->gameObject().SetActive(true);
    };
    callbacks.onRelease = [](Handle& instance) {
        if (engine::ParticleSystem* system = instance.TryGetAlive())
            system->gameObject().SetActive(false);
    };
    callbacks.onDestroy = [this](Handle& instance) {
        if (engine::ParticleSystem* system = instance.TryGetAlive())
            engine::Object::Destroy(system->gameObject());
        Forget(instance);
    };
    return &_pools.try_emplace(key, std::move(callbacks), kCollectionCheck, kDefaultCapacity, kMaxSize)
                .first->second;
}

engine::ParticleSystem* VFXService::PlayAtPosition(engine::ParticleSystem& effectTemplate,
                                                   engine::Vector3 position)
{
    EffectPool* pool = PoolFor(effectTemplate);
    if (pool == nullptr)
        return nullptr;

    // A pooled copy that someone else destroyed is dropped here and never handed out.
    engine::ParticleSystem* system = nullptr;
    while (system == nullptr)
    {
        Handle instance = pool->Get();
        if (instance.RawPointer() == nullptr)
            return nullptr; // the copy had no particle system (logged)
        system = instance.TryGetAlive();
        if (system == nullptr)
            Forget(instance);
    }

    system->transform().SetPosition(position);
    system->Play();
    _activeParticles.emplace_back(system);
    return system;
}

engine::ParticleSystem* VFXService::Play(engine::ParticleSystem& effectTemplate,
                                         IPlayerEntity& positionProvider)
{
    engine::ParticleSystem* system = PlayAtPosition(effectTemplate, positionProvider.Position());
    if (system != nullptr)
        _attachedParticles.push_back({Handle(system), &positionProvider});
    return system;
}

void VFXService::Pool(engine::ParticleSystem& instance, bool instant)
{
    // The early end itself holds for any effect; only the return needs it to be listed.
    if (!instant)
    {
        instance.Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
        return;
    }
    instance.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // The copy may be handed out again before the next tick: an attachment left until then
    // would drag the new effect to the old target.
    for (std::size_t i = _attachedParticles.size(); i-- > 0;)
    {
        if (_attachedParticles[i].Particle.TryGetAlive() == &instance)
            RemoveAt(_attachedParticles, i);
    }
    for (std::size_t active = 0; active < _activeParticles.size(); ++active)
    {
        if (_activeParticles[active].TryGetAlive() == &instance)
        {
            Handle handle = _activeParticles[active];
            RemoveAt(_activeParticles, active);
            Return(handle);
            return;
        }
    }
}

// Both walks re-check the index: a target's Position() or a copy's OnDisable (run by its
// release) may pool effects and so shrink the lists under the walk. Entries skipped that way
// are seen at the next tick.
void VFXService::Tick()
{
    for (std::size_t i = _attachedParticles.size(); i-- > 0;)
    {
        if (i >= _attachedParticles.size())
            continue;
        const AttachedParticle& attached = _attachedParticles[i];
        engine::ParticleSystem* system = attached.Particle.TryGetAlive();
        if (system != nullptr && system->IsAlive(true))
            system->transform().SetPosition(attached.Target->Position());
        else
            RemoveAt(_attachedParticles, i);
    }

    for (std::size_t i = _activeParticles.size(); i-- > 0;)
    {
        if (i >= _activeParticles.size())
            continue;
        engine::ParticleSystem* system = _activeParticles[i].TryGetAlive();
        if (system != nullptr && system->IsAlive(true))
            continue;
        Handle handle = _activeParticles[i];
        RemoveAt(_activeParticles, i);
        if (system == nullptr)
            Forget(handle); // destroyed by someone else: nothing to return
        else
            Return(handle);
    }
}

void VFXService::Return(const Handle& instance)
{
    auto entry = _instanceToTemplateMap.find(KeyOf(instance));
    auto pool = entry != _instanceToTemplateMap.end() ? _pools.find(entry->second) : _pools.end();
    if (pool != _pools.end())
    {
        pool->second.Release(instance);
        return;
    }
    // No pool to take it back: do not leave an orphan copy behind.
    if (engine::ParticleSystem* system = instance.TryGetAlive())
        engine::Object::Destroy(system->gameObject());
    Forget(instance);
}

void VFXService::Forget(const Handle& instance)
{
    _instanceToTemplateMap.erase(KeyOf(instance));
}

void VFXService::Dispose()
{
    for (auto& [key, pool] : _pools)
        pool.Dispose();
    _pools.clear();
    _instanceToTemplateMap.clear();
    _activeParticles.clear();
    _attachedParticles.clear();
}

}
