#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine
{

Scene::Scene(std::string name, int buildIndex, int handle)
    : Object(std::move(name)), _buildIndex(buildIndex), _handle(handle)
{
}

Scene::~Scene()
{
    // Roots are normally torn down by the SceneManager (with callbacks) before this.
    while (!_roots.empty())
        _roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& root : _roots)
        out.push_back(root.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root)
{
    root->SetSceneRecursive(*this);
    _roots.push_back(std::move(root));
}

void Scene::AddRootAt(std::unique_ptr<GameObject> root, int index)
{
    root->SetSceneRecursive(*this);
    const auto clamped = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(_roots.size())));
    _roots.insert(_roots.begin() + clamped, std::move(root));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& root)
{
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == _roots.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

int Scene::IndexOfRoot(const GameObject& root) const
{
    for (std::size_t i = 0; i < _roots.size(); ++i)
    {
        if (_roots[i].get() == &root)
            return static_cast<int>(i);
    }
    return -1;
}

}
