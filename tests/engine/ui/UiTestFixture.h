#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

/// A root canvas named "Canvas" without a scaler (one unit per pixel on the default screen),
/// and boxes placed in it by their rect.
class UiTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }

    /// A node whose rect is `r` in its parent's rect, measured from the parent's bottom-left.
    static GameObject& Box(const char* name, Transform& parent, Rect r)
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

    Canvas* canvas = nullptr;
};

}
