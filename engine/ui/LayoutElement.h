#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine
{

/// Overrides the sizes a node reports to layout groups (values below 0 leave a size to the
/// node's other layout elements), or takes the node out of its parent's layout altogether.
/// Its priority (1) beats the elements built into graphics and groups (0).
class LayoutElement final : public Behaviour, public ILayoutElement
{
public:
    void Awake() override;

    /// True: the parent's layout group neither places nor counts this node.
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }

    float minWidth() const override { return _minWidth; }
    void SetMinWidth(float value) { _minWidth = value; }
    float minHeight() const override { return _minHeight; }
    void SetMinHeight(float value) { _minHeight = value; }
    float preferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float value) { _preferredWidth = value; }
    float preferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float value) { _preferredHeight = value; }
    float flexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float value) { _flexibleWidth = value; }
    float flexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float value) { _flexibleHeight = value; }
    int layoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int value) { _layoutPriority = value; }

private:
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
    bool _ignoreLayout = false;
};

}
