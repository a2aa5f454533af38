#pragma once

#include <memory>

#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "services/HapticType.h"

namespace snowsling
{

class AudioClipAsset;

/// The engine's button with the game's press feel: a click plays its sound and haptic pulse,
/// a press squeezes it to 0.9 and the release lets it spring back, and a release on a button
/// that is not interactable shakes it (when the error punch is on) instead of firing OnClicked.
///
/// The click listeners for sound and haptics are added when the button wakes, from the editor
/// data it has then: set `m_onClickSound` and `m_hapticType` before (on an inactive object).
/// A button authored at a local scale below 0.9 never squeezes, so small icons keep their size.
class HapticButton : public engine::Button
{
public:
    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Interactable: OnClicked with the event; otherwise PlayErrorAnimation. Then the spring back.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    /// With `_useErrorPunch` only: the error sound and a punch of the local rotation about the
    /// view axis by `_errorPunchForce` degrees of a random sign, on game time.
    void PlayErrorAnimation();

    /// Raised on every pointer release over an interactable button, with the pointer event.
    engine::UiEvent<const engine::PointerEventData&> OnClicked;

    // Editor data.
    std::shared_ptr<AudioClipAsset> m_onClickSound;
    HapticType m_hapticType = HapticType::Light;
    bool _useScale = true;
    bool _useErrorPunch = false;
    std::shared_ptr<AudioClipAsset> _errorPunchSound;
    /// Degrees.
    float _errorPunchForce = 15.0f;
    float _errorPunchDuration = 0.5f;
    /// Off: the button's image catches input exactly while the button is not disabled.
    bool _raycastTargetOnDisable = true;

    static constexpr float kPressedScale = 0.9f;
    static constexpr float kPressDuration = 0.15f;
    static constexpr float kReleaseDuration = 0.35f;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    bool CanScale() const;

    engine::Tweener _scaleTween;
    engine::Tweener _errorTween;
};

}
