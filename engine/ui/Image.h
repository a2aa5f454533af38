#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine
{

/// A sprite (named by id; sizes come from Sprites) or a plain coloured box.
/// As a layout element its preferred size is the sprite's size (0 without one).
class Image final : public Graphic, public ILayoutElement
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Tiled,
        Filled,
    };

    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360,
    };

    /// Values of fillOrigin for the horizontal and vertical methods (radial ones use 0..3:
    /// bottom, right, top, left, or for Radial90 the corners bottom-left, top-left,
    /// top-right, bottom-right).
    static constexpr int kOriginLeft = 0;
    static constexpr int kOriginRight = 1;
    static constexpr int kOriginBottom = 0;
    static constexpr int kOriginTop = 1;

    const std::string& sprite() const { return _sprite; }
    /// An empty id draws a plain box in color().
    void SetSprite(std::string id) { _sprite = std::move(id); }

    Type type() const { return _type; }
    void SetType(Type value) { _type = value; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod value) { _fillMethod = value; }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int value) { _fillOrigin = value; }
    /// The shown fraction for the Filled type, 0..1.
    float fillAmount() const { return _fillAmount; }
    /// Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float value);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    /// Simple and Filled types: draw the sprite at its aspect ratio inside the rect.
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    /// Sets the rect's size to the sprite's registered size (anchors joined at anchorMin).
    /// An empty or unknown sprite logs a warning and changes nothing.
    void SetNativeSize();

    /// The part of rect() the sprite covers: the rect itself, or with preserveAspect the
    /// largest box of the sprite's aspect that fits, placed by the pivot.
    Rect GetDrawingRect() const;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

private:
    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}
