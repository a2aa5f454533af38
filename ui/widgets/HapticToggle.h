#pragma once

#include <memory>

#include "engine/ui/Toggle.h"
#include "services/HapticType.h"

namespace snowsling
{

class AudioClipAsset;

/// The engine's toggle with a click sound and a haptic pulse when it is switched on; switching
/// it off, or setting the value it already has, is silent.
class HapticToggle : public engine::Toggle
{
public:
    /// Remembers the value and subscribes OnValueChange to its own value change.
    void Awake() override;

    void OnValueChange(bool value);

    // Editor data.
    std::shared_ptr<AudioClipAsset> m_onClickSound;
    HapticType m_hapticType = HapticType::Light;

private:
    bool _state = false;
};

}
