/*
 * Destroys the whole game object that carries the component, not just the component.
 */
#include "economy/shop/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace snowsling
{

void ShopItem::Dispose()
{
    engine::Object::Destroy(&gameObject());
}

}
