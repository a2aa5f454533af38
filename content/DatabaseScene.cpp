/*
 * Registers a scene whose build function loads the database configuration and hands it to a new
 * controller; the load happens when the scene is built, not at registration.
 */
#include "content/DatabaseScene.h"

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling
{

void RegisterDatabaseScene()
{
    engine::SceneManager::RegisterScene(std::string(kDatabaseSceneName), -1, [](engine::Scene& scene) {
        std::shared_ptr<DatabaseConfig> config = engine::Resources::Load<DatabaseConfig>(kDatabaseConfigPath);
        if (!config)
        {
            engine::Debug::LogError(
                "[Database] The database configuration did not load; no data set is served");
            // An empty configuration takes the place of the missing one, so SetConfig gets a real
            // object on both paths.
            config = std::make_shared<DatabaseConfig>();
        }
        engine::GameObject& holder = engine::GameObject::Create("DatabaseController", scene);
        holder.AddComponent<DatabaseController>().SetConfig(std::move(config));
    });
}

}
