#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiMaterial.h"

namespace engine
{

class Canvas;
class RectTransform;

/// Base of the visible UI elements (Image, Text): a colour, a material and whether it takes
/// part in hit testing. It covers its node's rect. Disabled graphics and graphics on inactive
/// objects are neither drawn nor hit.
class Graphic : public Behaviour
{
public:
    /// Ensures the RectTransform. Overrides must call it.
    void Awake() override;

    const Color& color() const { return _color; }
    void SetColor(const Color& value) { _color = value; }
    /// True: hit tests find this graphic (also at alpha 0).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    UiMaterial& material() { return _material; }
    const UiMaterial& material() const { return _material; }
    void SetMaterial(UiMaterial material) { _material = std::move(material); }

    RectTransform& rectTransform() const;
    /// The nearest canvas above (or on) this object, or null.
    Canvas* canvas() const;

    /// A tint on top of color() that transitions (button states) animate, so they never
    /// overwrite the colour the game set. White (no change) by default.
    const Color& tint() const { return _tint; }
    void SetTint(const Color& value) { _tint = value; }
    /// Animates the tint towards `target` over `duration` seconds (instantly for 0 or less);
    /// with useAlpha false the tint's alpha stays. The tween is linked to this graphic.
    Tweener CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    /// Animates the tint's alpha alone.
    Tweener CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    /// What is drawn: color × tint, with alpha × the canvas groups' effective alpha.
    Color drawColor() const;

    /// Whether a hit test at this screen point finds this graphic: active and enabled,
    /// raycastTarget, inside the rect, and accepted by IsRaycastLocationValid.
    bool Raycast(Vector2 screenPoint) const;
    /// Subclasses may refuse points inside the rect (e.g. transparent parts). True by default.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const
    {
        (void)screenPoint;
        return true;
    }

private:
    Color _color = Color::white;
    Color _tint = Color::white;
    UiMaterial _material;
    Tweener _crossFade;
    bool _raycastTarget = true;
};

}
