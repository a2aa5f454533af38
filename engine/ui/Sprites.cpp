/*
 * Keeps sprite sizes in one process-wide ordered map that Register writes and TryGetSize reads.
 */
#include "engine/ui/Sprites.h"

#include <map>

#include "engine/core/Statics.h"

namespace engine
{
namespace
{
struct SpriteTable
{
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, Vector2, std::less<>> sizes;
};

ProcessState<SpriteTable> g_sprites;
}

void Sprites::Register(std::string id, Vector2 size)
{
    g_sprites->sizes[std::move(id)] = size;
}

std::optional<Vector2> Sprites::TryGetSize(std::string_view id)
{
    const SpriteTable& table = *g_sprites;
    auto it = table.sizes.find(id);
    if (it == table.sizes.end())
        return std::nullopt;
    return it->second;
}

}
