/*
 * Constructs a texture, raising each side separately, so 0 by 64 becomes 1 by 64.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine
{

Texture::Texture(std::string name, int width, int height)
    : _name(std::move(name)), _width(std::max(width, 1)), _height(std::max(height, 1))
{
}

}
