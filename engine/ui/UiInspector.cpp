/*
 * Finds game objects by slash-separated name paths and writes an object with everything below it
 * as JSON. Find splits the path, matches the first part against scene roots and lets FindBelow
 * match the rest. Dump recurses through DumpNode, which asks DumpComponent for one entry per live
 * component; that picks a helper by the component's type. References between components are
 * written as PathOf paths, so the output holds names instead of pointers. Keys come out in the
 * order they are assigned, because the JSON type keeps insertion order.
 */
#include "engine/ui/UiInspector.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine
{
namespace
{
using Json = nlohmann::ordered_json;

// Empty parts are dropped, so "/Canvas//Ok/" gives "Canvas" and "Ok". The parts are views into the
// caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The test is <= because a trailing slash leaves start equal to the size; that last pass finds
    // an empty part, adds nothing and breaks.
    while (start <= path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Depth-first search with backtracking, where index is the next part to match below node. If two
// children are named "Panel" and only the second holds "Ok", the first returns null and the loop
// goes on to the second. Among full matches the first in child order wins.
GameObject* FindBelow(GameObject& node, const std::vector<std::string_view>& parts, std::size_t index)
{
    if (index == parts.size())
        return &node;
    for (const auto& child : node.childObjects())
    {
        if (child->IsAlive() && child->name() == parts[index])
        {
            if (GameObject* found = FindBelow(*child, parts, index + 1))
                return found;
        }
    }
    return nullptr;
}

/// Shortest text that reads back as the same float, as a JSON number (-0 reads 0).
Json Num(float value)
{
    // -0 compares equal to 0, so this assignment replaces it with plain 0 and the sign never
    // reaches the output.
    if (value == 0.0f)
        value = 0.0f;
    // Converting 0.1f straight to double would print as 0.10000000149011612. Going through the
    // shortest float text "0.1" and parsing that as a double prints 0.1. to_chars writes no
    // terminator, which strtod needs, and the shortest float text is far below 32 characters, so
    // there is room for it. Infinity and NaN pass through as well, and the JSON writer prints them
    // as null.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

Json Vec(Vector2 v)
{
    return Json::array({Num(v.x), Num(v.y)});
}

Json Vec(const Vector3& v)
{
    return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}

Json Col(const Color& c)
{
    return Json::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)});
}

Json RectJson(const Rect& r)
{
    return Json::array({Num(r.x), Num(r.y), Num(r.width), Num(r.height)});
}

// Writes the path of the object that owns the component, not which component it is. Siblings with
// the same name share a path, so it identifies an object only where names are unique.
Json PathOrNull(const Component* component)
{
    return component != nullptr ? Json(UiInspector::PathOf(component->gameObject())) : Json(nullptr);
}

// Uses the enum's numeric value as an index, so each names list must follow its enum's order with
// values counting from 0. ToggleTransition::Fade is 1 and gives "Fade" from {"None", "Fade"}. A
// value beyond the list, or a negative one, which becomes a huge index, is written as a number
// instead. A value inserted in the middle of an enum would shift the names after it without an
// error.
template <typename E, std::size_t N>
Json Name(E value, const char* const (&names)[N])
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? Json(names[index]) : Json(static_cast<int>(value));
}

// Used for both text alignment and layout child alignment, so both must number their values in
// this order, row by row from the top.
constexpr const char* kAnchors[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
constexpr const char* kStates[] = {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};

// Opens an entry with the keys common to the behaviours; callers append their own, so "type" and
// "enabled" come first.
Json Start(const char* type, const Behaviour& behaviour)
{
    Json j;
    j["type"] = type;
    j["enabled"] = behaviour.enabled();
    return j;
}

// Built without Start, so this entry has no "enabled" key.
Json DumpRectTransform(const RectTransform& rt)
{
    Json j;
    j["type"] = "RectTransform";
    j["anchorMin"] = Vec(rt.anchorMin());
    j["anchorMax"] = Vec(rt.anchorMax());
    j["pivot"] = Vec(rt.pivot());
    j["anchoredPosition"] = Vec(rt.anchoredPosition());
    j["sizeDelta"] = Vec(rt.sizeDelta());
    j["offsetMin"] = Vec(rt.offsetMin());
    j["offsetMax"] = Vec(rt.offsetMax());
    j["localScale"] = Vec(rt.transform().localScale());
    j["rect"] = RectJson(rt.rect());
    j["worldRect"] = RectJson(DrawOrder::WorldBounds(rt));
    return j;
}

// Appends the keys that images, raw images and texts share, between those from Start and the
// specific ones.
void AddGraphic(Json& j, const Graphic& g)
{
    j["color"] = Col(g.color());
    j["tint"] = Col(g.tint());
    j["raycastTarget"] = g.raycastTarget();
    j["material"] = g.material().name();
}

Json DumpImage(const Image& image)
{
    Json j = Start("Image", image);
    AddGraphic(j, image);
    j["sprite"] = image.sprite();
    j["imageType"] = Name(image.type(), {"Simple", "Sliced", "Tiled", "Filled"});
    j["fillMethod"] =
        Name(image.fillMethod(), {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    j["fillOrigin"] = image.fillOrigin();
    j["fillAmount"] = Num(image.fillAmount());
    j["fillClockwise"] = image.fillClockwise();
    j["preserveAspect"] = image.preserveAspect();
    return j;
}

Json DumpRawImage(const RawImage& raw)
{
    Json j = Start("RawImage", raw);
    AddGraphic(j, raw);
    j["texture"] = raw.texture();
    j["uvRect"] = RectJson(raw.uvRect());
    return j;
}

Json DumpText(const Text& text)
{
    Json j = Start("Text", text);
    AddGraphic(j, text);
    j["text"] = text.text();
    j["fontSize"] = Num(text.fontSize());
    j["enableAutoSizing"] = text.enableAutoSizing();
    j["fontSizeMin"] = Num(text.fontSizeMin());
    j["fontSizeMax"] = Num(text.fontSizeMax());
    j["alignment"] = Name(text.alignment(), kAnchors);
    j["richText"] = text.richText();
    return j;
}

// Handles every Selectable in one place: the shared keys come first, then the block of whichever
// cast succeeded. A Selectable that is none of the four is labelled "Selectable" and gets the
// shared keys only. A new control type needs both a label here and its own block.
Json DumpSelectable(const Selectable& s)
{
    const auto* button = dynamic_cast<const Button*>(&s);
    const auto* toggle = dynamic_cast<const Toggle*>(&s);
    const auto* slider = dynamic_cast<const Slider*>(&s);
    const auto* field = dynamic_cast<const InputField*>(&s);
    const char* type = toggle != nullptr   ? "Toggle"
                       : button != nullptr ? "Button"
                       : slider != nullptr ? "Slider"
                       : field != nullptr  ? "InputField"
                                           : "Selectable";
    Json j = Start(type, s);
    j["interactable"] = s.interactable();
    j["isInteractable"] = s.IsInteractable();
    j["state"] = Name(s.currentSelectionState(), kStates);
    j["transition"] = Name(s.transition(), {"None", "ColorTint"});
    j["targetGraphic"] = PathOrNull(s.targetGraphic());
    // The cast drops const only to reach onClick(); the listener count is read and nothing is
    // changed.
    if (button != nullptr)
        j["onClickListeners"] = const_cast<Button*>(button)->onClick().listenerCount();
    if (toggle != nullptr)
    {
        j["isOn"] = toggle->isOn();
        j["group"] = PathOrNull(toggle->group());
        j["graphic"] = PathOrNull(toggle->graphic());
        j["toggleTransition"] = Name(toggle->toggleTransition(), {"None", "Fade"});
    }
    if (slider != nullptr)
    {
        j["minValue"] = Num(slider->minValue());
        j["maxValue"] = Num(slider->maxValue());
        j["wholeNumbers"] = slider->wholeNumbers();
        j["value"] = Num(slider->value());
        j["normalizedValue"] = Num(slider->normalizedValue());
        j["direction"] =
            Name(slider->direction(), {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
        j["fillRect"] = PathOrNull(slider->fillRect());
        j["handleRect"] = PathOrNull(slider->handleRect());
    }
    if (field != nullptr)
    {
        j["text"] = field->text();
        j["isFocused"] = field->isFocused();
        j["contentType"] = Name(field->contentType(), {"Standard", "IntegerNumber", "DecimalNumber"});
        j["characterLimit"] = field->characterLimit();
        j["textComponent"] = PathOrNull(field->textComponent());
        j["placeholder"] = PathOrNull(field->placeholder());
    }
    return j;
}

Json DumpScrollRect(const ScrollRect& s)
{
    Json j = Start("ScrollRect", s);
    j["content"] = PathOrNull(s.content());
    // viewport() returns a reference, so this always gives a path, while content is written as
    // null when there is none.
    j["viewport"] = PathOrNull(&s.viewport());
    j["horizontal"] = s.horizontal();
    j["vertical"] = s.vertical();
    j["movementType"] = Name(s.movementType(), {"Unrestricted", "Elastic", "Clamped"});
    j["elasticity"] = Num(s.elasticity());
    j["inertia"] = s.inertia();
    j["decelerationRate"] = Num(s.decelerationRate());
    j["scrollSensitivity"] = Num(s.scrollSensitivity());
    j["velocity"] = Vec(s.velocity());
    j["normalizedPosition"] = Vec(s.normalizedPosition());
    return j;
}

void AddLayoutGroup(Json& j, const LayoutGroup& g)
{
    const RectOffset& p = g.padding();
    // The order is left, right, top, bottom; readers of the dump depend on position, as the array
    // carries no names.
    j["padding"] = Json::array({p.left, p.right, p.top, p.bottom});
    j["childAlignment"] = Name(g.childAlignment(), kAnchors);
}

// Horizontal and vertical groups share this base and the same keys, so the caller supplies the
// type label.
Json DumpLinearGroup(const char* type, const HorizontalOrVerticalLayoutGroup& g)
{
    Json j = Start(type, g);
    AddLayoutGroup(j, g);
    j["spacing"] = Num(g.spacing());
    j["childForceExpandWidth"] = g.childForceExpandWidth();
    j["childForceExpandHeight"] = g.childForceExpandHeight();
    j["childControlWidth"] = g.childControlWidth();
    j["childControlHeight"] = g.childControlHeight();
    j["childScaleWidth"] = g.childScaleWidth();
    j["childScaleHeight"] = g.childScaleHeight();
    j["reverseArrangement"] = g.reverseArrangement();
    return j;
}

Json DumpGrid(const GridLayoutGroup& g)
{
    Json j = Start("GridLayoutGroup", g);
    AddLayoutGroup(j, g);
    j["cellSize"] = Vec(g.cellSize());
    // An x, y pair here, whereas the linear groups write spacing as a single number.
    j["spacing"] = Vec(g.spacing());
    j["startCorner"] = Name(g.startCorner(), {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
    j["startAxis"] = Name(g.startAxis(), {"Horizontal", "Vertical"});
    j["constraint"] = Name(g.constraint(), {"Flexible", "FixedColumnCount", "FixedRowCount"});
    j["constraintCount"] = g.constraintCount();
    return j;
}

/// The component's entry, or null for types the dump does not know.
Json DumpComponent(const Component& c)
{
    // The first cast that succeeds decides the entry. A subclass without a branch of its own is
    // therefore reported as its base, for example a class derived from Image as "Image". A branch
    // for a derived type must stand before the branch of its base, or it is never reached.
    if (const auto* rt = dynamic_cast<const RectTransform*>(&c))
        return DumpRectTransform(*rt);
    if (const auto* canvas = dynamic_cast<const Canvas*>(&c))
    {
        Json j = Start("Canvas", *canvas);
        j["renderMode"] = Name(canvas->renderMode(), {"ScreenSpaceOverlay", "WorldSpace"});
        j["isRootCanvas"] = canvas->isRootCanvas();
        j["scaleFactor"] = Num(canvas->scaleFactor());
        j["overrideSorting"] = canvas->overrideSorting();
        j["sortingOrder"] = canvas->sortingOrder();
        return j;
    }
    if (const auto* scaler = dynamic_cast<const CanvasScaler*>(&c))
    {
        Json j = Start("CanvasScaler", *scaler);
        j["uiScaleMode"] = Name(scaler->uiScaleMode(), {"ConstantPixelSize", "ScaleWithScreenSize"});
        j["scaleFactor"] = Num(scaler->scaleFactor());
        j["referenceResolution"] = Vec(scaler->referenceResolution());
        j["screenMatchMode"] = Name(scaler->screenMatchMode(), {"MatchWidthOrHeight", "Expand", "Shrink"});
        j["matchWidthOrHeight"] = Num(scaler->matchWidthOrHeight());
        return j;
    }
    if (const auto* group = dynamic_cast<const CanvasGroup*>(&c))
    {
        Json j = Start("CanvasGroup", *group);
        j["alpha"] = Num(group->alpha());
        j["interactable"] = group->interactable();
        j["blocksRaycasts"] = group->blocksRaycasts();
        j["ignoreParentGroups"] = group->ignoreParentGroups();
        return j;
    }
    if (const auto* image = dynamic_cast<const Image*>(&c))
        return DumpImage(*image);
    if (const auto* raw = dynamic_cast<const RawImage*>(&c))
        return DumpRawImage(*raw);
    if (const auto* text = dynamic_cast<const Text*>(&c))
        return DumpText(*text);
    if (const auto* selectable = dynamic_cast<const Selectable*>(&c))
        return DumpSelectable(*selectable);
    // Members are not listed here; each Toggle entry names its group under "group" instead.
    if (const auto* toggleGroup = dynamic_cast<const ToggleGroup*>(&c))
    {
        Json j = Start("ToggleGroup", *toggleGroup);
        j["allowSwitchOff"] = toggleGroup->allowSwitchOff();
        return j;
    }
    if (const auto* scroll = dynamic_cast<const ScrollRect*>(&c))
        return DumpScrollRect(*scroll);
    if (const auto* vertical = dynamic_cast<const VerticalLayoutGroup*>(&c))
        return DumpLinearGroup("VerticalLayoutGroup", *vertical);
    if (const auto* horizontal = dynamic_cast<const HorizontalLayoutGroup*>(&c))
        return DumpLinearGroup("HorizontalLayoutGroup", *horizontal);
    if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(&c))
        return DumpGrid(*grid);
    if (const auto* element = dynamic_cast<const LayoutElement*>(&c))
    {
        Json j = Start("LayoutElement", *element);
        j["ignoreLayout"] = element->ignoreLayout();
        j["minWidth"] = Num(element->minWidth());
        j["minHeight"] = Num(element->minHeight());
        j["preferredWidth"] = Num(element->preferredWidth());
        j["preferredHeight"] = Num(element->preferredHeight());
        j["flexibleWidth"] = Num(element->flexibleWidth());
        j["flexibleHeight"] = Num(element->flexibleHeight());
        j["layoutPriority"] = element->layoutPriority();
        return j;
    }
    if (const auto* fitter = dynamic_cast<const ContentSizeFitter*>(&c))
    {
        Json j = Start("ContentSizeFitter", *fitter);
        j["horizontalFit"] = Name(fitter->horizontalFit(), {"Unconstrained", "MinSize", "PreferredSize"});
        j["verticalFit"] = Name(fitter->verticalFit(), {"Unconstrained", "MinSize", "PreferredSize"});
        return j;
    }
    // Only the type and the enabled flag are written for this one.
    if (const auto* rectMask = dynamic_cast<const RectMask2D*>(&c))
        return Start("RectMask2D", *rectMask);
    if (const auto* mask = dynamic_cast<const Mask*>(&c))
    {
        Json j = Start("Mask", *mask);
        j["showMaskGraphic"] = mask->showMaskGraphic();
        return j;
    }
    // Becomes a JSON null, which DumpNode recognises and leaves out of the components array.
    return nullptr;
}

// Visits the tree depth-first, parents before children. Inactive objects are included and marked
// by "active", while objects and components that are no longer alive are skipped.
Json DumpNode(const GameObject& node)
{
    Json j;
    j["name"] = node.name();
    j["active"] = node.activeSelf();
    Json components = Json::array();
    for (const auto& component : node.components())
    {
        if (!component->IsAlive())
            continue;
        Json entry = DumpComponent(*component);
        if (!entry.is_null())
            components.push_back(std::move(entry));
    }
    // The key is left out when the list is empty, so a missing "components" means either no live
    // components or only types that DumpComponent does not know. "children" is likewise missing on
    // a leaf.
    if (!components.empty())
        j["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : node.childObjects())
    {
        if (child->IsAlive())
            children.push_back(DumpNode(*child));
    }
    if (!children.empty())
        j["children"] = std::move(children);
    return j;
}
}

GameObject* UiInspector::Find(std::string_view path)
{
    const std::vector<std::string_view> parts = SplitPath(path);
    // An empty path, or one made of slashes only, names nothing.
    if (parts.empty())
        return nullptr;
    // The active scene goes first, so when two scenes both contain "Canvas/Ok" its object is the
    // one returned. The loop below skips it to avoid searching it twice; with no active scene, the
    // others are searched in the order AllScenes gives.
    std::vector<Scene*> scenes;
    Scene* active = SceneManager::GetActiveScene();
    if (active != nullptr)
        scenes.push_back(active);
    for (Scene* scene : SceneManager::AllScenes())
    {
        if (scene != active)
            scenes.push_back(scene);
    }
    for (Scene* scene : scenes)
    {
        for (GameObject* root : scene->GetRootGameObjects())
        {
            if (root->IsAlive() && root->name() == parts[0])
            {
                // The root has already matched part 0, so the search goes on from part 1. For a
                // one-part path that index equals the number of parts and FindBelow returns the
                // root at once. If the rest does not match, the next root with the same name is
                // tried.
                if (GameObject* found = FindBelow(*root, parts, 1))
                    return found;
            }
        }
    }
    return nullptr;
}

std::string UiInspector::PathOf(const GameObject& gameObject)
{
    // Collected from the object up to its root, then read backwards. For Ok inside Panel inside
    // Canvas the chain is Ok, Panel, Canvas and the result "Canvas/Panel/Ok", the form that Find
    // takes. The scene is not part of the path.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &gameObject; o != nullptr; o = o->parentObject())
        chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (!path.empty())
            path += '/';
        path += (*it)->name();
    }
    return path;
}

std::string UiInspector::Dump(const GameObject& gameObject, int indent)
{
    // A negative indent gives a single line; 0 or more puts elements on lines of their own,
    // indented by that many spaces per level. Names and texts must be valid UTF-8, since the JSON
    // library throws on anything else.
    return DumpNode(gameObject).dump(indent);
}

}
