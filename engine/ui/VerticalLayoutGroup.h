#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine
{

/// Children in a column from the top: its preferred height is padding + the children's
/// preferred heights + spacing between them.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}
