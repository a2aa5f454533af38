#pragma once

namespace engine
{

/// A component that tells layout groups and fitters how big its node wants to be.
/// A negative value means "no opinion"; see LayoutUtility for how several are combined.
/// The CalculateLayoutInput calls run in the layout pass, children before parents, the
/// horizontal ones before any horizontal layout is set and the vertical ones after it.
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;

    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    /// Higher priorities override lower ones value by value.
    virtual int layoutPriority() const { return 0; }
};

/// A component that sets sizes and positions in the layout pass: its own node's
/// (ILayoutSelfController, run first) or its children's (layout groups). Parents run before
/// children; the horizontal calls before the vertical ones.
class ILayoutController
{
public:
    virtual ~ILayoutController() = default;

    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its own node's size (ContentSizeFitter).
class ILayoutSelfController : public ILayoutController
{
};

}
