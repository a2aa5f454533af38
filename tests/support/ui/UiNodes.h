#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::tests
{

/// A node whose rect is `r` in its parent's rect, measured from the parent's bottom-left.
inline GameObject& PlacedNode(const char* name, Transform& parent, Rect r)
{
    GameObject& node = GameObject::Create(name, &parent);
    RectTransform& rt = RectTransform::Of(node);
    rt.SetAnchorMin(Vector2::zero);
    rt.SetAnchorMax(Vector2::zero);
    rt.SetPivot(Vector2::zero);
    rt.SetAnchoredPosition(r.position());
    rt.SetSizeDelta(r.size());
    return node;
}

}
