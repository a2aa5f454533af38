#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine
{

/// Headless inspection of UI trees, for tests, scripted play and debugging.
struct UiInspector
{
    UiInspector() = delete;

    /// The node at a path of names separated by '/' ("Canvas/Menu/PlayButton"): the first
    /// name is a root object of the active scene, then of the other loaded scenes in load
    /// order, then of the kept-across-loads scene; each further name a child. Inactive nodes
    /// count. Among nodes of the same name the first in sibling order whose subtree holds the
    /// rest of the path wins. Null when nothing matches (or the path is empty).
    static GameObject* Find(std::string_view path);

    /// The component of that type on the node at `path`, or null.
    template <typename T>
    static T* Find(std::string_view path)
    {
        GameObject* node = Find(path);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

    /// The node's names from its root, separated by '/' (what Find takes).
    static std::string PathOf(const GameObject& gameObject);

    /// The node and everything below it as JSON: for each node its name, activeSelf, the
    /// properties of the UI components it carries (RectTransform, Canvas, CanvasScaler,
    /// CanvasGroup, Image, RawImage, Text, Selectable, Button, Toggle, Slider, InputField,
    /// ToggleGroup, ScrollRect, RectMask2D, Mask) and its children in sibling order. Keys come in a fixed
    /// order, numbers in their shortest form, so the text is stable for golden tests. indent < 0 gives one
    /// line.
    static std::string Dump(const GameObject& gameObject, int indent = 2);
};

}
