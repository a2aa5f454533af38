/*
 * Every operation that would start, stop or tune a continuous vibration ends in one shared helper,
 * which throws and never returns.
 */
#include "services/AndroidContinuousHaptic.h"

#include <stdexcept>

namespace snowsling
{

namespace
{

[[noreturn]] void NotImplemented()
{
    throw std::logic_error("Not implemented");
}

}

void AndroidContinuousHaptic::Play(float)
{
    NotImplemented();
}

void AndroidContinuousHaptic::Stop()
{
    NotImplemented();
}

void AndroidContinuousHaptic::SetAmplitude(float)
{
    NotImplemented();
}

void AndroidContinuousHaptic::SetFrequency(float)
{
    NotImplemented();
}

}
