#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail
{

/// A timeline of tweens and callbacks. Its own time runs through cycles of `duration` seconds;
/// within a cycle, the "content time" (after yoyo and ease) drives the items: a tween item plays
/// at content time minus its start, a callback fires when content time crosses its time.
class SequenceCore final : public TweenCore
{
public:
    struct Item
    {
        double start = 0.0;
        std::unique_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    SequenceCore() : TweenCore(Kind::Sequence) {}

    void Goto(double newTime, bool callbacks) override;
    void Rewind() override;

    void AddTween(double start, std::unique_ptr<TweenCore> tween);
    void AddCallback(double start, std::function<void()> callback);
    /// Moves every item later by `seconds` and lengthens the sequence by as much.
    void Shift(double seconds);
    void Lengthen(double seconds) { SetDuration(duration + seconds); }

    /// After a jump to the end for a backward play: callbacks at the very end fire in the first
    /// backward update, as those at 0 fire in the first forward one. The last cycle of a yoyo
    /// with an even count of cycles runs mirrored: its end is content time 0.
    void StandPastEnd()
    {
        const bool mirrored = loopType == LoopType::Yoyo && (_cycle % 2) == 1;
        _content = mirrored ? -1.0 : static_cast<double>(duration) + 1.0;
    }

    const std::vector<Item>& items() const { return _items; }
    double lastStart = 0.0;

private:
    void SetDuration(double value) { duration = static_cast<float>(value); }
    void Insert(Item item);
    double ContentFor(int cycle, double position) const;
    void SpanTo(double content, bool callbacks);
    void RewindChildren();
    void FinishChildren();

    std::vector<Item> _items;
    int _cycle = 0;
    /// Content time reached in the current cycle; below 0 before the cycle's first forward
    /// update and above the duration before its first backward one, so that callbacks at either
    /// end fire then.
    double _content = -1.0;
};

}
