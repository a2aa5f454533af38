/*
 * Lays children out in a grid of equal cells. The two CalculateLayoutInput methods turn the child
 * count and the constraint into columns and rows, and report the space these need, padding
 * included. SetLayoutHorizontal then only anchors and sizes the children, and SetLayoutVertical
 * positions them on both axes. The order matters: with the Flexible constraint the row count is
 * derived from the rect's current width, so the width must be settled before the vertical
 * calculation runs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// Rounds the quotient up for a >= 0 and b >= 1: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows.
// Callers keep b at 1 or more through SetConstraintCount, CellsThatFit or a clamp.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

/// How many cells of `cell` with `spacing` fit in `space`, at least 1; a huge count when the
/// step is not positive (everything fits on one line).
int CellsThatFit(float space, float cell, float spacing)
{
    // A power of two that float holds exactly, so the clamp bound and the cast back to int lose
    // nothing.
    constexpr int kUnbounded = 1 << 24;
    const float step = cell + spacing;
    if (step <= 0.0f)
        return kUnbounded;
    // n cells need n * cell + (n - 1) * spacing, so one extra spacing on the room makes it n whole
    // steps. Room 320, cell 100 and spacing 10 give 330 / 110 = 3. The small addend keeps an exact
    // fit from losing a cell to rounding.
    const float count = std::floor((space + spacing + 0.001f) / step);
    return static_cast<int>(std::clamp(count, 1.0f, static_cast<float>(kUnbounded)));
}
}

void GridLayoutGroup::SetConstraintCount(int value)
{
    // CeilDiv divides by this count, so it must not reach zero.
    _constraintCount = std::max(1, value);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount)
    {
        // The fixed number of columns is reserved even when there are fewer children, or none.
        minColumns = preferredColumns = _constraintCount;
    }
    else if (_constraint == Constraint::FixedRowCount)
    {
        minColumns = preferredColumns = count == 0 ? 0 : CeilDiv(count, _constraintCount);
    }
    else
    {
        minColumns = count == 0 ? 0 : 1;
        // Flexible prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns, while
        // the minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float paddingX = static_cast<float>(padding().horizontal());
    // Each column brings one spacing, and the one after the last column is taken off again: 3
    // columns of 100 with spacing 10 and padding 20 give 20 + 330 - 10 = 340. Zero columns need
    // their own case, or a spacing would be subtracted from the bare padding.
    const auto space = [&](int columns) {
        return columns == 0
                   ? paddingX
                   : paddingX + (_cellSize.x + _spacing.x) * static_cast<float>(columns) - _spacing.x;
    };
    SetLayoutInputForAxis(space(minColumns), space(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (count > 0)
    {
        if (_constraint == Constraint::FixedColumnCount)
            minRows = CeilDiv(count, _constraintCount);
        else if (_constraint == Constraint::FixedRowCount)
            minRows = _constraintCount;
        else
        {
            // Uses the width set by the horizontal pass. With 320 of inner width, cells of 100 and
            // spacing 10, 7 children make 3 columns and so 3 rows.
            const float width = rectTransform().rect().width - static_cast<float>(padding().horizontal());
            minRows = CeilDiv(count, CellsThatFit(width, _cellSize.x, _spacing.x));
        }
    }
    const float paddingY = static_cast<float>(padding().vertical());
    const float space =
        minRows == 0 ? paddingY
                     : paddingY + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    // Minimum and preferred are equal because the row count is already decided; -1 leaves the
    // flexible size without an opinion.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal()
{
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical()
{
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // The horizontal pass only sizes the cells; positions need the height, known in the
    // vertical pass, so both axes are placed there.
    if (axis == 0)
    {
        for (RectTransform* child : children)
        {
            // With both anchors on one point, sizeDelta is the child's size itself and doesn't
            // depend on the parent's.
            child->SetAnchorMin(Vector2(0.0f, 1.0f));
            child->SetAnchorMax(Vector2(0.0f, 1.0f));
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    // The clamps below use count as their upper bound, which must not fall under the lower bound
    // of 1.
    if (count == 0)
        return;

    const Rect r = rectTransform().rect();
    int cellCountX = 1;
    int cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount)
    {
        cellCountX = _constraintCount;
        cellCountY = CeilDiv(count, cellCountX);
    }
    else if (_constraint == Constraint::FixedRowCount)
    {
        cellCountY = _constraintCount;
        cellCountX = CeilDiv(count, cellCountY);
    }
    else
    {
        cellCountX =
            CellsThatFit(r.width - static_cast<float>(padding().horizontal()), _cellSize.x, _spacing.x);
        cellCountY =
            CellsThatFit(r.height - static_cast<float>(padding().vertical()), _cellSize.y, _spacing.y);
    }

    // Relies on the order of the Corner values: the remainder picks right, the quotient picks
    // lower. LowerRight is 3, which gives 1 and 1. Reordering the enum would break this.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualCellCountX = 0;
    int actualCellCountY = 0;
    if (_startAxis == Axis::Horizontal)
    {
        // Limits the grid to cells in use, so alignment works on the visible block: 2 children in
        // a row with room for 5 count as 2 columns, not 5.
        cellsPerMainAxis = std::clamp(cellCountX, 1, count);
        actualCellCountX = cellsPerMainAxis;
        actualCellCountY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    }
    else
    {
        cellsPerMainAxis = std::clamp(cellCountY, 1, count);
        actualCellCountY = cellsPerMainAxis;
        actualCellCountX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }

    // Both counts are at least 1, so the number of gaps is never negative. Padding is left out of
    // this size.
    const Vector2 requiredSpace(static_cast<float>(actualCellCountX) * _cellSize.x +
                                    static_cast<float>(actualCellCountX - 1) * _spacing.x,
                                static_cast<float>(actualCellCountY) * _cellSize.y +
                                    static_cast<float>(actualCellCountY - 1) * _spacing.y);
    const Vector2 startOffset(GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y));

    for (int i = 0; i < count; ++i)
    {
        // With 3 cells per line, child 5 lands at column 2, row 1 when filling rows, and at column
        // 1, row 2 when filling columns.
        int positionX = _startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int positionY = _startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        // Mirrors the index for a right-hand start: of 3 columns, 0 becomes 2. The fill order
        // itself stays the same.
        if (cornerX == 1)
            positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1)
            positionY = actualCellCountY - 1 - positionY;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        // The scale is passed as 1, so a child's own local scale doesn't change the cell step.
        SetChildAlongAxis(child, 0,
                          startOffset.x + (_cellSize.x + _spacing.x) * static_cast<float>(positionX),
                          _cellSize.x, 1.0f);
        SetChildAlongAxis(child, 1,
                          startOffset.y + (_cellSize.y + _spacing.y) * static_cast<float>(positionY),
                          _cellSize.y, 1.0f);
    }
}

}
