#pragma once

namespace engine
{

/// The quietest level mixers use: linear 0 (and anything below 0.0001) maps to it.
inline constexpr float kSilenceDecibels = -80.0f;

/// 20 × log10(linear), never below -80 dB.
float LinearToDecibel(float linear);
/// 10^(dB / 20); -80 dB and below give 0.
float DecibelToLinear(float decibels);

}
