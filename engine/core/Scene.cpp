/*
 * Holds a scene's root objects and passes their ownership in and out, giving each incoming root
 * this scene before storing it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine
{

Scene::Scene(std::string name, int buildIndex, int handle)
    : Object(std::move(name)), _buildIndex(buildIndex), _handle(handle)
{
}

// The size is read afresh on each pass, so roots added while others are being freed are taken too.
Scene::~Scene()
{
    // Roots are normally torn down by the SceneManager (with callbacks) before this.
    while (_roots.size() > 0)
        _roots.TakeLast();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& root : _roots.items())
        out.push_back(root.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root)
{
    // Must come first: the move below leaves root null.
    root->SetSceneRecursive(*this);
    _roots.Add(std::move(root));
}

void Scene::AddRootAt(std::unique_ptr<GameObject> root, int index)
{
    root->SetSceneRecursive(*this);
    _roots.Insert(std::move(root), index);
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& root)
{
    return _roots.Take(root);
}

int Scene::IndexOfRoot(const GameObject& root) const
{
    return _roots.IndexOf(root);
}

}
