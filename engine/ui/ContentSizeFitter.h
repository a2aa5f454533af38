#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine
{

class RectTransform;

/// Sizes its own node to the node's layout size (e.g. a VerticalLayoutGroup's content height,
/// or a Text's estimated size) in the layout pass, keeping the anchors (sizeDelta absorbs it).
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController
{
public:
    enum class FitMode
    {
        Unconstrained,
        MinSize,
        PreferredSize,
    };

    void Awake() override;

    FitMode horizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode value) { _horizontalFit = value; }
    FitMode verticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode value) { _verticalFit = value; }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis, FitMode mode);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}
