#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ui/UiNodes.h"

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
        return PlacedNode(name, parent, r);
    }

    Canvas* canvas = nullptr;
};

}
