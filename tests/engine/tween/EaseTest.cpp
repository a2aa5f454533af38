/*
 * Checks easing curves against known values. A table pairs each listed ease with its midpoint, and
 * one loop evaluates every row at 0, 0.5 and 1, while a second test varies the optional back and
 * elastic arguments. An ease without a row in the table goes untested.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

struct EaseCase
{
    Ease ease;
    // May lie outside 0 to 1, as the elastic and back rows do.
    float half;
};

// Values at t = 0.5 from the standard Penner formulas (Back overshoot 1.70158, Elastic
// amplitude 1 with period 0.3, or 0.45 for InOut).
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndMatchesTheFormulaHalfway)
{
    for (const EaseCase& c : kCases)
    {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(EaseTest, BackOvershootAndElasticPeriodChangeTheCurve)
{
    // Out-back is 1 + (s+1)(t-1)^3 + s(t-1)^2, so t = 0.5 and s = 3 give 1 - 0.5 + 0.75 = 1.25.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 3.0f), 0.25f * (3.0f - 2.0f) + 1.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f); // no overshoot: out-cubic
    // At t = 0.3 the decay 2^-3 is 0.125 and, with period 0.3, the sine is -1, giving 0.875.
    // Period 0.5 moves the sine off its trough and the result to about 1.10.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.3f), 0.875f, 1e-6f);
    EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.3f, kDefaultBackOvershoot, 1.0f, 0.5f), 0.875f);
}

}
}
