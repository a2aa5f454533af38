/*
 * Works out the mask's clip rect afresh on each call, through DrawOrder::CanvasPlaneBounds, so no
 * cached rect needs updating.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void Mask::Awake()
{
    RectTransform::Of(gameObject());
}

RectTransform& Mask::rectTransform() const
{
    return RectTransform::Of(gameObject());
}

Rect Mask::canvasRect() const
{
    return DrawOrder::CanvasPlaneBounds(rectTransform());
}

}
