#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SiblingList.h"

namespace engine
{

class GameObject;

/// A loaded scene: it owns its root game objects. Scenes are made and freed by the
/// SceneManager; keep a Ref<Scene> (or the handle) across frames, not a raw pointer.
class Scene final : public Object
{
public:
    Scene(std::string name, int buildIndex, int handle);
    ~Scene() override;

    int buildIndex() const { return _buildIndex; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _isLoaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;

    void AddRoot(std::unique_ptr<GameObject> root);
    void AddRootAt(std::unique_ptr<GameObject> root, int index);
    std::unique_ptr<GameObject> TakeRoot(GameObject& root);
    int IndexOfRoot(const GameObject& root) const;

    int _buildIndex = -1;
    int _handle = 0;
    bool _isLoaded = false;
    SiblingList _roots;
};

}
