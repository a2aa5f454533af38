/*
 * Adds sound, haptics and a squeeze to the engine's button by running the base handler first and
 * its own effects after it. Sound and haptics hang on the click event, while the squeeze and the
 * error shake follow the raw press and release. Scale and rotation have separate tweens, so a
 * shake and a spring back can run together.
 */
#include "ui/widgets/HapticButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "services/AudioExtension.h"
#include "services/HapticFeedback.h"

namespace snowsling
{

void HapticButton::Awake()
{
    engine::Button::Awake();
    if (!engine::Application::isPlaying())
        return;
    // The listeners live in the button's own click event, so `this` outlives them.
    if (m_onClickSound != nullptr)
        onClick().AddListener([this] { AudioExtension::Play(m_onClickSound.get()); });
    if (m_hapticType != HapticType::None)
        onClick().AddListener([this] { HapticFeedback::Play(m_hapticType); });
}

bool HapticButton::CanScale() const
{
    // The comparison includes 0.9 itself, so a fully squeezed button still passes on release and
    // springs back.
    return _useScale && transform().localScale().x >= kPressedScale;
}

void HapticButton::OnPointerDown(engine::PointerEventData& eventData)
{
    engine::Button::OnPointerDown(eventData);
    if (!IsInteractable() || !CanScale())
        return;
    _scaleTween.Kill();
    _scaleTween = engine::Tween::Scale(transform(), kPressedScale, kPressDuration).SetUpdate(true);
}

void HapticButton::OnPointerUp(engine::PointerEventData& eventData)
{
    engine::Button::OnPointerUp(eventData);
    if (IsInteractable())
        OnClicked.Invoke(eventData);
    else
        PlayErrorAnimation();
    // Not tied to IsInteractable: a button switched off while held down still returns to full
    // size.
    if (!CanScale())
        return;
    _scaleTween.Kill();
    _scaleTween = engine::Tween::Scale(transform(), 1.0f, kReleaseDuration).SetUpdate(true);
}

void HapticButton::PlayErrorAnimation()
{
    if (!_useErrorPunch)
        return;
    AudioExtension::Play(_errorPunchSound.get());
    _errorTween.Kill();
    // A punch killed halfway leaves the button tilted, so the next one starts from upright.
    transform().SetLocalRotation(engine::Quaternion::identity);
    const float sign = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
    _errorTween =
        engine::UiTweens::PunchRotation(rectTransform(), sign * _errorPunchForce, _errorPunchDuration);
}

void HapticButton::DoStateTransition(engine::SelectionState state, bool instant)
{
    engine::Button::DoStateTransition(state, instant);
    // With the flag on, the image's raycast setting is left as it is.
    if (_raycastTargetOnDisable)
        return;
    if (auto* image = gameObject().GetComponent<engine::Image>())
        image->SetRaycastTarget(state != engine::SelectionState::Disabled);
}

}
