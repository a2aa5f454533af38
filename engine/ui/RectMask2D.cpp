/*
 * Gives the masked node a RectTransform on Awake and turns that node's box into the clip rect
 * through DrawOrder.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void RectMask2D::Awake()
{
    RectTransform::Of(gameObject());
}

RectTransform& RectMask2D::rectTransform() const
{
    return RectTransform::Of(gameObject());
}

Rect RectMask2D::canvasRect() const
{
    return DrawOrder::CanvasPlaneBounds(rectTransform());
}

}
