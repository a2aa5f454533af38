/*
 * Gathers the game's names and folder settings in one value and hands it to the engine.
 */
#include "app/ProductIdentity.h"

namespace snowsling::app
{

engine::ProductIdentity GameIdentity()
{
    engine::ProductIdentity identity;
    identity.productName = "Snowsling";
    identity.dataFolderName = "snowsling";
    identity.dataDirVariable = "SNOWSLING_DATA_DIR";
    identity.resourcesDirVariable = "SNOWSLING_RESOURCES_DIR";
    // A macro, so this default is fixed at compile time.
    identity.defaultResourcesDir = SNOWSLING_DEFAULT_RESOURCES_DIR;
    return identity;
}

void ApplyGameIdentity()
{
    engine::Application::SetProductIdentity(GameIdentity());
}

}
