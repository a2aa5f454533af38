/*
 * Runs the node through RectTransform::Of on Awake and does nothing else.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"

namespace engine
{

void LayoutElement::Awake()
{
    RectTransform::Of(gameObject());
}

}
