#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine
{

/// Children in cells of one size, filled row by row (or column by column) from a corner.
/// Every placed child gets exactly cellSize.
class GridLayoutGroup final : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight,
    };

    enum class Axis
    {
        /// Fill a row, then the next.
        Horizontal,
        /// Fill a column, then the next.
        Vertical,
    };

    enum class Constraint
    {
        /// As many columns as fit the width.
        Flexible,
        FixedColumnCount,
        FixedRowCount,
    };

    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 value) { _cellSize = value; }
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 value) { _spacing = value; }
    Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner value) { _startCorner = value; }
    Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis value) { _startAxis = value; }
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint value) { _constraint = value; }
    int constraintCount() const { return _constraintCount; }
    /// Values below 1 are raised to 1.
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);

    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing = Vector2::zero;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}
