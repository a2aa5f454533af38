#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine
{

/// A row or a column of children with spacing. Along the main axis the children get sizes
/// between their min and preferred sizes as room allows, and any room left goes to the
/// flexible ones; across it they take the free width (up to preferred unless flexible).
/// Sizes are set only on axes whose childControl switch is on; otherwise only positions.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float value) { _spacing = value; }
    /// Counts every child as flexible (at least 1) on that axis.
    bool childForceExpandWidth() const { return _forceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { _forceExpandWidth = value; }
    bool childForceExpandHeight() const { return _forceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { _forceExpandHeight = value; }
    /// Sets the children's sizes on that axis (from their layout sizes); off: the children keep
    /// their sizes, which count as min and preferred.
    bool childControlWidth() const { return _controlWidth; }
    void SetChildControlWidth(bool value) { _controlWidth = value; }
    bool childControlHeight() const { return _controlHeight; }
    void SetChildControlHeight(bool value) { _controlHeight = value; }
    /// Counts the children's local scale in their sizes.
    bool childScaleWidth() const { return _scaleWidth; }
    void SetChildScaleWidth(bool value) { _scaleWidth = value; }
    bool childScaleHeight() const { return _scaleHeight; }
    void SetChildScaleHeight(bool value) { _scaleHeight = value; }
    /// Places the last child first.
    bool reverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool value) { _reverse = value; }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes
    {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) const;

    // Sizes read by CalcAlongAxis, reused when the same pass sets the children.
    std::vector<ChildSizes> _childSizes[2];

    float _spacing = 0.0f;
    bool _forceExpandWidth = true;
    bool _forceExpandHeight = true;
    bool _controlWidth = true;
    bool _controlHeight = true;
    bool _scaleWidth = false;
    bool _scaleHeight = false;
    bool _reverse = false;
};

}
