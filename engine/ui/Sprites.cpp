#include "engine/ui/Sprites.h"

#include <map>

#include "engine/core/Statics.h"

namespace engine
{
namespace
{
struct SpriteTable
{
    std::map<std::string, Vector2, std::less<>> sizes;
    bool registered = false;
};

SpriteTable g_sprites;

void ResetSprites()
{
    g_sprites.sizes.clear();
}

SpriteTable& Table()
{
    if (!g_sprites.registered)
    {
        g_sprites.registered = true;
        RegisterStaticReset(&ResetSprites);
    }
    return g_sprites;
}
}

void Sprites::Register(std::string id, Vector2 size)
{
    Table().sizes[std::move(id)] = size;
}

std::optional<Vector2> Sprites::TryGetSize(std::string_view id)
{
    const SpriteTable& table = Table();
    auto it = table.sizes.find(id);
    if (it == table.sizes.end())
        return std::nullopt;
    return it->second;
}

}
