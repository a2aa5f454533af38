#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine
{

/// A texture shown as it is, named by id: as a rule a render texture a camera draws into
/// (engine::Texture's name), so a 3D view can sit inside the UI. The UI layer does not know
/// textures or their sizes; the renderer resolves the id. An empty id draws a plain box in
/// color(). The whole rect shows the part of the texture given by uvRect.
class RawImage final : public Graphic
{
public:
    const std::string& texture() const { return _texture; }
    void SetTexture(std::string id) { _texture = std::move(id); }

    /// The part of the texture shown, in texture coordinates (0..1 covers it once; larger
    /// sizes repeat it, negative sizes flip it). Default (0, 0, 1, 1).
    const Rect& uvRect() const { return _uvRect; }
    void SetUvRect(const Rect& value) { _uvRect = value; }

private:
    std::string _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}
