/*
 * Creates a volume's profile on first request and keeps its weight within 0 to 1.
 */
#include "engine/render/Volume.h"

#include <algorithm>

namespace engine
{

VolumeProfile& Volume::profile()
{
    // Storing the new profile makes later calls return the same one.
    if (_profile == nullptr)
        _profile = std::make_shared<VolumeProfile>();
    return *_profile;
}

void Volume::SetWeight(float value)
{
    _weight = std::clamp(value, 0.0f, 1.0f);
}

}
