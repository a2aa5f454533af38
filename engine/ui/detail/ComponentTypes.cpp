/*
 * Answers what a component is by examining each dynamic type once and keeping the result in a
 * shared list. Both public lookups go through EntryOf, which returns the stored entry or adds one
 * made by WorkOut. TypeFlagsOf hands out the flags, while LayoutInterfacesOf turns the stored
 * offsets back into pointers for the component at hand.
 */
#include "engine/ui/detail/ComponentTypes.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Statics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::detail
{
namespace
{
// What is known about one dynamic type. An offset counts only when its interface flag is set,
// since 0 is also a possible offset.
struct TypeEntry
{
    const std::type_info* type = nullptr;
    std::uint16_t flags = 0;
    // Byte offsets of the interface subobjects from the Component subobject. Within complete
    // objects of one dynamic type they never change, so the cross-cast is worked out once.
    std::ptrdiff_t elementOffset = 0;
    std::ptrdiff_t controllerOffset = 0;
};

struct TypeCache
{
    // A flat list: a program has a few dozen component types, and a pointer scan over them
    // beats hashing.
    std::vector<TypeEntry> entries;
};

ProcessState<TypeCache> g_types;

// The distance is signed because an interface base may lie before the Component subobject.
std::ptrdiff_t OffsetOf(const Component& component, const void* base)
{
    return static_cast<const char*>(base) - reinterpret_cast<const char*>(&component);
}

TypeEntry WorkOut(const Component& component)
{
    const std::type_info& type = typeid(component);
    TypeEntry entry;
    // A type_info lives until the program ends, so its address can be kept as the key.
    entry.type = &type;
    if (const auto* element = dynamic_cast<const ILayoutElement*>(&component))
    {
        entry.flags |= kLayoutElementInterface;
        entry.elementOffset = OffsetOf(component, element);
    }
    if (const auto* controller = dynamic_cast<const ILayoutController*>(&component))
    {
        entry.flags |= kLayoutControllerInterface;
        entry.controllerOffset = OffsetOf(component, controller);
    }
    // Only yes or no is kept here, as callers get a bool and need no offset.
    if (dynamic_cast<const ILayoutSelfController*>(&component) != nullptr)
        entry.flags |= kLayoutSelfControllerInterface;
    // Behaviour and Graphic have derived types that must count too, so an exact type comparison
    // would not do.
    if (dynamic_cast<const Behaviour*>(&component) != nullptr)
        entry.flags |= kBehaviourType;
    if (dynamic_cast<const Graphic*>(&component) != nullptr)
        entry.flags |= kGraphicType;
    // The rest are final types: the exact type is the whole answer.
    if (type == typeid(Canvas))
        entry.flags |= kCanvasType;
    if (type == typeid(RectTransform))
        entry.flags |= kRectTransformType;
    if (type == typeid(CanvasScaler))
        entry.flags |= kCanvasScalerType;
    if (type == typeid(LayoutElement))
        entry.flags |= kLayoutElementType;
    if (type == typeid(CanvasGroup))
        entry.flags |= kCanvasGroupType;
    if (type == typeid(Image))
        entry.flags |= kImageType;
    if (type == typeid(Text))
        entry.flags |= kTextType;
    if (type == typeid(RectMask2D))
        entry.flags |= kRectMask2DType;
    if (type == typeid(Mask))
        entry.flags |= kMaskType;
    if (type == typeid(RawImage))
        entry.flags |= kRawImageType;
    return entry;
}

// The reference points into the vector, and a later call that adds a type may move the entries.
// Callers therefore read it at once and do not keep it.
const TypeEntry& EntryOf(const Component& component)
{
    std::vector<TypeEntry>& entries = g_types->entries;
    const std::type_info* type = &typeid(component);
    for (const TypeEntry& entry : entries)
    {
        if (entry.type == type)
            return entry;
    }
    entries.push_back(WorkOut(component));
    return entries.back();
}
}

std::uint16_t TypeFlagsOf(const Component& component)
{
    return EntryOf(component).flags;
}

LayoutInterfaces LayoutInterfacesOf(Component& component)
{
    const TypeEntry& entry = EntryOf(component);
    char* base = reinterpret_cast<char*>(&component);
    LayoutInterfaces result;
    // Without the flag the pointer stays null; adding the default offset 0 would wrongly yield the
    // component's own address.
    if (entry.flags & kLayoutElementInterface)
        result.element = reinterpret_cast<ILayoutElement*>(base + entry.elementOffset);
    if (entry.flags & kLayoutControllerInterface)
        result.controller = reinterpret_cast<ILayoutController*>(base + entry.controllerOffset);
    // Behaviour derives from Component, so a static_cast does the adjustment and no offset is
    // stored; the flag has already shown that the downcast is valid.
    if (entry.flags & kBehaviourType)
        result.behaviour = static_cast<const Behaviour*>(&component);
    result.selfController = (entry.flags & kLayoutSelfControllerInterface) != 0;
    return result;
}

}
