#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine
{
class Behaviour;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class Component;
class Graphic;
class ILayoutController;
class ILayoutElement;
class Image;
class LayoutElement;
class Mask;
class RawImage;
class RectMask2D;
class RectTransform;
class Text;
}

namespace engine::detail
{

/// What a component's type is, as far as the UI's hot paths care. Geometry reads look up the
/// canvas and the parent's RectTransform at every level, the layout pass asks every component
/// of every node for its layout interfaces each frame, and drawing and hit testing ask every
/// component for its graphic and mask types; a failed dynamic_cast walks the whole class graph
/// (controls implement many interfaces) and a failed typeid comparison compares names, so the
/// answer is worked out once per type and kept, keyed by the type's type_info address (a type
/// seen through two addresses is only worked out twice). Reset by ResetAllStatics.
enum ComponentTypeFlags : std::uint16_t
{
    kLayoutElementInterface = 1 << 0,
    kLayoutControllerInterface = 1 << 1,
    kLayoutSelfControllerInterface = 1 << 2,
    kBehaviourType = 1 << 3,
    kCanvasType = 1 << 4,
    kRectTransformType = 1 << 5,
    kCanvasScalerType = 1 << 6,
    kLayoutElementType = 1 << 7,
    kCanvasGroupType = 1 << 8,
    /// Graphic or a type derived from it.
    kGraphicType = 1 << 9,
    kImageType = 1 << 10,
    kTextType = 1 << 11,
    kRectMask2DType = 1 << 12,
    kMaskType = 1 << 13,
    kRawImageType = 1 << 14,
};

std::uint16_t TypeFlagsOf(const Component& component);

template <typename T>
constexpr std::uint16_t kFlagOf = 0;
template <>
inline constexpr std::uint16_t kFlagOf<Canvas> = kCanvasType;
template <>
inline constexpr std::uint16_t kFlagOf<RectTransform> = kRectTransformType;
template <>
inline constexpr std::uint16_t kFlagOf<CanvasScaler> = kCanvasScalerType;
template <>
inline constexpr std::uint16_t kFlagOf<LayoutElement> = kLayoutElementType;
template <>
inline constexpr std::uint16_t kFlagOf<CanvasGroup> = kCanvasGroupType;
template <>
inline constexpr std::uint16_t kFlagOf<Image> = kImageType;
template <>
inline constexpr std::uint16_t kFlagOf<Text> = kTextType;
template <>
inline constexpr std::uint16_t kFlagOf<RectMask2D> = kRectMask2DType;
template <>
inline constexpr std::uint16_t kFlagOf<Mask> = kMaskType;
template <>
inline constexpr std::uint16_t kFlagOf<RawImage> = kRawImageType;

/// GetComponent for the final types above.
template <typename T>
T* FindExact(const GameObject& gameObject)
{
    static_assert(kFlagOf<T> != 0, "FindExact knows only the types of ComponentTypeFlags");
    for (const auto& component : gameObject.components())
    {
        if ((TypeFlagsOf(*component) & kFlagOf<T>) != 0)
            return static_cast<T*>(component.get());
    }
    return nullptr;
}

/// The layout interfaces a component implements (null where it does not).
struct LayoutInterfaces
{
    ILayoutElement* element = nullptr;
    ILayoutController* controller = nullptr;
    const Behaviour* behaviour = nullptr;
    bool selfController = false;
};

LayoutInterfaces LayoutInterfacesOf(Component& component);

}
