/*
 * Answers size questions for a sprite image: its preferred size, its native size and the box it
 * covers in its rect. All of these look up the sprite's registered size by id at the time of the
 * call, and each has a fallback for an empty or unknown id.
 */
#include "engine/ui/Image.h"

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine
{

void Image::SetFillAmount(float value)
{
    // Only NaN differs from itself; it is caught here because ordered comparisons with NaN are
    // false.
    _fillAmount = value != value ? 0.0f : Mathf::Clamp01(value);
}

void Image::SetNativeSize()
{
    const std::optional<Vector2> size = _sprite.empty() ? std::nullopt : Sprites::TryGetSize(_sprite);
    if (!size)
    {
        Debug::LogWarning(Format("Image.SetNativeSize on \"{0}\": unknown sprite \"{1}\"; size unchanged",
                                 name(), _sprite));
        return;
    }
    RectTransform& rect = rectTransform();
    // Joined anchors make sizeDelta the full size, whatever the parent's size.
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta(*size);
}

Rect Image::GetDrawingRect() const
{
    const Rect r = rectTransform().rect();
    // Sliced and Tiled images fill the whole rect, so the aspect setting doesn't affect them.
    if (!_preserveAspect || (_type != Type::Simple && _type != Type::Filled) || _sprite.empty())
        return r;
    const std::optional<Vector2> size = Sprites::TryGetSize(_sprite);
    // Protects the aspect divisions below from zero and negative sizes.
    if (!size || size->x <= 0.0f || size->y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const Vector2 pivot = rectTransform().pivot();
    const float spriteAspect = size->x / size->y;
    Rect result = r;
    // The rect is wider than the sprite, so height limits it: a square sprite in 200 x 100 gets
    // width 100, and pivot 0.5 shifts it by 50.
    if (r.width / r.height > spriteAspect)
    {
        result.width = r.height * spriteAspect;
        result.x += (r.width - result.width) * pivot.x;
    }
    else
    {
        result.height = r.width / spriteAspect;
        result.y += (r.height - result.height) * pivot.y;
    }
    return result;
}

float Image::preferredWidth() const
{
    const std::optional<Vector2> size = _sprite.empty() ? std::nullopt : Sprites::TryGetSize(_sprite);
    // Zero is a real opinion to the layout, unlike a negative value.
    return size ? size->x : 0.0f;
}

float Image::preferredHeight() const
{
    const std::optional<Vector2> size = _sprite.empty() ? std::nullopt : Sprites::TryGetSize(_sprite);
    return size ? size->y : 0.0f;
}

}
