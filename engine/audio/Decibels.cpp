/*
 * Converts between linear gain and decibels with a shared floor for silence; the negated
 * comparisons send NaN there too.
 */
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace engine
{

float LinearToDecibel(float linear)
{
    if (!(linear > 0.0f))
        return kSilenceDecibels;
    return std::max(20.0f * std::log10(linear), kSilenceDecibels);
}

float DecibelToLinear(float decibels)
{
    if (!(decibels > kSilenceDecibels))
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}
