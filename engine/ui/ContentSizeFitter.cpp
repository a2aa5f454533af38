/*
 * Resizes a node to its own minimum or preferred layout size, with a separate fit mode for each
 * axis. Both layout callbacks go through Fit, which measures the node with LayoutUtility and hands
 * the result to its RectTransform.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void ContentSizeFitter::Awake()
{
    RectTransform::Of(gameObject());
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    Fit(0, _horizontalFit);
}

void ContentSizeFitter::SetLayoutVertical()
{
    Fit(1, _verticalFit);
}

void ContentSizeFitter::Fit(int axis, FitMode mode)
{
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform& rect = RectTransform::Of(gameObject());
    const auto which = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, which)
                                                : LayoutUtility::GetPreferredSize(rect, which);
    rect.SetSizeWithCurrentAnchors(which, size);
}

}
