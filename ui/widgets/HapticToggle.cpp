/*
 * Gives feedback only when the value turns from off to on in play mode, compared with the last
 * value it handled.
 */
#include "ui/widgets/HapticToggle.h"

#include "engine/core/Application.h"
#include "services/AudioManager.h"
#include "services/HapticFeedback.h"

namespace snowsling
{

void HapticToggle::Awake()
{
    engine::Toggle::Awake();
    // Read before listening, so the starting value does not count as a change.
    _state = isOn();
    onValueChanged().AddListener([this](bool value) { OnValueChange(value); });
}

void HapticToggle::OnValueChange(bool value)
{
    if (!engine::Application::isPlaying() || value == _state)
        return;
    _state = value;
    if (!value)
        return;
    if (m_onClickSound != nullptr)
        AudioManager::Play(m_onClickSound.get());
    if (m_hapticType != HapticType::None)
        HapticFeedback::Play(m_hapticType);
}

}
