#pragma once

#include <optional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// A polyline drawn with a width and a colour that vary from its first to its last point.
/// Points are in world space when useWorldSpace, else in the object's local space.
class LineRenderer final : public Renderer
{
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows with zero points or drops points from the end; negative counts read as 0.
    void SetPositionCount(int count);
    /// An index outside 0..positionCount-1 is logged and ignored (reads as zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    /// Replaces every point; positionCount becomes their number.
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& GetPositions() const { return _positions; }

    float startWidth() const { return _startWidth; }
    void SetStartWidth(float value) { _startWidth = value; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float value) { _endWidth = value; }
    float widthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float value) { _widthMultiplier = value; }
    /// When set, the width along the line is the curve (over 0..1) times widthMultiplier,
    /// instead of start to end width.
    const std::optional<AnimationCurve>& widthCurve() const { return _widthCurve; }
    void SetWidthCurve(std::optional<AnimationCurve> curve) { _widthCurve = std::move(curve); }
    /// Width at the normalised position t (0 first point, 1 last).
    float WidthAt(float t) const;

    const Color& startColor() const { return _startColor; }
    void SetStartColor(const Color& value) { _startColor = value; }
    const Color& endColor() const { return _endColor; }
    void SetEndColor(const Color& value) { _endColor = value; }
    Color ColorAt(float t) const { return Color::Lerp(_startColor, _endColor, t); }

    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool value) { _useWorldSpace = value; }
    /// Joins the last point back to the first.
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }

    /// The points' box in world space, widened by nothing (widths are not included).
    Bounds bounds() const override;

private:
    std::vector<Vector3> _positions;
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    float _widthMultiplier = 1.0f;
    std::optional<AnimationCurve> _widthCurve;
    Color _startColor = Color::white;
    Color _endColor = Color::white;
    bool _useWorldSpace = true;
    bool _loop = false;
};

}
