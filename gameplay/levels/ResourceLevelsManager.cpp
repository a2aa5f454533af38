#include "gameplay/levels/ResourceLevelsManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/text/Format.h"
#include "engine/di/IObjectResolver.h"
#include "gameplay/levels/ILevelSource.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelLifetimeScope.h"

namespace snowsling
{
namespace
{

// Every level gets its own scope, so the level-scope installers run for it whether or not the
// level resource put one on its root. Added inside the copy's build, the scope is met by the
// instantiating container's injection pass and builds before anything of the level wakes.
engine::Template WithLevelScope(const engine::Template& level)
{
    return engine::Template(level.name(), [level](engine::GameObject& root) {
        level.Build(root);
        if (root.GetComponent<LevelController>() != nullptr &&
            root.GetComponent<LevelLifetimeScope>() == nullptr)
            root.AddComponent<LevelLifetimeScope>();
    });
}

}

void ResourceLevelsManager::Setup(engine::IObjectResolver& resolver, ILevelSource& levelSource)
{
    _resolver = &resolver;
    _levelSource = &levelSource;
}

engine::Task<LevelController*> ResourceLevelsManager::LoadLevelAsync(int index, int actualIndex)
{
    BeginLoading(index, actualIndex);
    if (_resolver == nullptr || _levelSource == nullptr)
    {
        engine::Debug::LogError("[LevelsManager] ResourceLevelsManager was not injected: no level source");
        co_return nullptr;
    }
    const engine::CancellationToken token = LifetimeToken();
    const std::string path = engine::Format("Levels/level_{0}", actualIndex + 1);
    const engine::Template level = co_await _levelSource->LoadAsync(path, token).WithCancellation(token);
    if (!level || !IsAlive())
        co_return nullptr;
    engine::GameObject& root = _resolver->Instantiate(WithLevelScope(level), &transform());
    if (auto* controller = root.GetComponent<LevelController>())
        co_return controller;
    engine::Debug::LogError("[LevelsManager] The level resource \"" + path +
                            "\" has no LevelController at its root");
    engine::Object::Destroy(root);
    co_return nullptr;
}

engine::Task<> ResourceLevelsManager::UnloadLevelAsync(LevelController& level)
{
    // Deactivated at once, so nothing of it reacts any more, and destroyed at the end of the
    // frame. Rejected: only deactivating, which kept every left level (and its components'
    // bus subscriptions) alive for the rest of the session.
    level.gameObject().SetActive(false);
    engine::Object::Destroy(level.gameObject());
    co_return;
}

}
