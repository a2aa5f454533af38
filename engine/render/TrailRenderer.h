#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// A trail left behind a moving object, in world space.
///
/// At the render stage of every frame while enabled: points older than `time` seconds of
/// game time are dropped, then, while emitting, the object's position is added when it lies
/// at least minVertexDistance from the newest point (or there is none). Point 0 is the
/// oldest.
class TrailRenderer final : public Renderer
{
public:
    /// Seconds a point lives.
    float time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    float minVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float value) { _minVertexDistance = value; }
    bool emitting() const { return _emitting; }
    void SetEmitting(bool value) { _emitting = value; }

    float startWidth() const { return _startWidth; }
    void SetStartWidth(float value) { _startWidth = value; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float value) { _endWidth = value; }
    float widthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float value) { _widthMultiplier = value; }
    const Color& startColor() const { return _startColor; }
    void SetStartColor(const Color& value) { _startColor = value; }
    const Color& endColor() const { return _endColor; }
    void SetEndColor(const Color& value) { _endColor = value; }

    int positionCount() const { return static_cast<int>(_points.size()); }
    /// An index outside 0..positionCount-1 is logged and reads as zero.
    Vector3 GetPosition(int index) const;
    std::vector<Vector3> GetPositions() const;
    /// Adds a point now, whatever the distance and the emitting switch.
    void AddPosition(const Vector3& position);
    /// Drops every point (for a teleport or a reused object).
    void Clear() { _points.clear(); }

    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderSystem;

    struct Point
    {
        Vector3 position;
        double birthTime = 0.0;
    };

    void RecordFrame();

    std::vector<Point> _points;
    float _time = 5.0f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    float _startWidth = 1.0f;
    float _endWidth = 0.0f;
    float _widthMultiplier = 1.0f;
    Color _startColor = Color::white;
    Color _endColor = Color::white;
};

}
