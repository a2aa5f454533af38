#pragma once

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail
{

/// A tween of one value (or of nothing, for delayed calls): maps its time to a cycle and an
/// eased progress and hands them to the value-specific Apply.
class TweenerCore : public TweenCore
{
public:
    TweenerCore() : TweenCore(Kind::Tweener) {}

    void Goto(double newTime, bool callbacks) override;
    void Rewind() override;

    /// Reads the start (and, for From, the end) value once; later calls do nothing.
    void CaptureOnce();
    /// The From form: captures now and applies the start value at once.
    void ApplyFromNow();

    bool relative = false;
    bool isFrom = false;
    bool fromRelative = false;
    bool captured = false;
    /// Punches and shakes ignore relative and From.
    bool acceptsRelative = true;

protected:
    /// Reads the current value into the start (or end) value.
    virtual void Capture() = 0;
    /// Applies the value at eased `progress` of cycle `cycle` (cycle counts only for
    /// incremental loops; otherwise 0).
    virtual void Apply(int cycle, float progress) = 0;

private:
    bool TargetAlive() const;
    void WarnAtStart() const;
};

/// A tween with no value: a timer whose callbacks do the work (delayed calls, intervals).
class EmptyTweener final : public TweenerCore
{
protected:
    void Capture() override {}
    void Apply(int, float) override {}
};

}
