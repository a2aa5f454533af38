#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine
{
class GridLayoutGroup;
class RectTransform;
}

namespace snowsling
{

/// Sizes the cells of the shop's icon grid so that `countInRow` icons fill one row: each time
/// it is enabled and on Fit, at the end of the frame (after the layout pass gave the grid its
/// width), the cell width becomes (width − left padding − spacing × (count − 1)) / count and
/// the height 1.5 × the width.
class SkinsIconsFitter : public engine::Behaviour
{
public:
    /// Finds the grid and the rectangle on its own object.
    void Awake() override;
    void OnEnable() override { Fit(); }

    void Fit();
    /// The grid's current cell size; zero without a grid.
    engine::Vector2 CellSize() const;

    static constexpr float kHeightPerWidth = 1.5f;

    // Editor data.
    int countInRow = 4;

private:
    friend struct FitRoutine;
    void FitNow();

    engine::Ref<engine::GridLayoutGroup> _gridLayout;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}
