#pragma once

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

/// Frames of up to 1 s (so cases stay short) and one float to tween.
class TweenFixture : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Time::SetMaximumDeltaTime(1.0f);
    }

    /// A linear tween of `value`.
    Tweener FloatTween(float end, float duration)
    {
        return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    float value = 0.0f;
};

}
