#pragma once

#include <algorithm>
#include <limits>

namespace engine
{

/// One setting of a post-processing override: a value and whether the override applies it
/// (when off, the value underneath, from other volumes or the defaults, is used).
template <typename T>
class VolumeParameter
{
public:
    VolumeParameter() = default;
    explicit VolumeParameter(T value, bool overrideState = false)
        : _value(value), _overrideState(overrideState)
    {
    }
    virtual ~VolumeParameter() = default;

    const T& value() const { return _value; }
    virtual void SetValue(const T& value) { _value = value; }
    bool overrideState() const { return _overrideState; }
    void SetOverrideState(bool state) { _overrideState = state; }
    /// Sets the value and switches the override on.
    void Override(const T& value)
    {
        SetValue(value);
        _overrideState = true;
    }

protected:
    T _value{};
    bool _overrideState = false;
};

/// A float kept within [min, max] on every write.
class ClampedFloatParameter final : public VolumeParameter<float>
{
public:
    ClampedFloatParameter(float value, float min, float max = std::numeric_limits<float>::infinity())
        : _min(min), _max(max)
    {
        ClampedFloatParameter::SetValue(value);
    }

    void SetValue(const float& value) override { _value = std::clamp(value, _min, _max); }
    float min() const { return _min; }
    float max() const { return _max; }

private:
    float _min;
    float _max;
};

}
