#pragma once

#include <string>

namespace engine
{

/// An image a material or a camera refers to: a name and a pixel size, nothing more. Shared
/// through std::shared_ptr; a camera with a target texture draws into it (a render texture).
class Texture
{
public:
    Texture() = default;
    /// Sizes below 1 are raised to 1.
    Texture(std::string name, int width, int height);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    std::string _name;
    int _width = 1;
    int _height = 1;
};

}
