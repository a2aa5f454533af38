#pragma once

namespace engine
{

/// A point of a box on a 3 x 3 grid: text alignment, and where a layout group places its
/// children. Values in row-major order from the top-left, so `index % 3` is the column
/// (0 left .. 2 right) and `index / 3` the row (0 upper .. 2 lower).
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}
