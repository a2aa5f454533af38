/*
 * Moves a button's face between a raised and a sunk pose, and turns clicks and submits into
 * presses. State changes arrive in DoStateTransition, which has Init capture the raised offsets
 * first and then either writes the end values or builds a sequence towards them. OnPointerClick
 * and OnSubmit both lead to Press, which picks haptic, sound and event by interactability. The two
 * paths are separate: DoStateTransition raises no click event, and Press does not move the face.
 */
#include "ui/widgets/TweenButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "services/AudioExtension.h"
#include "services/HapticFeedback.h"

namespace snowsling
{
namespace
{

/// A tween of one of the rectangle's offsets (offsetMin or offsetMax), linked to it.
engine::Tweener OffsetTween(engine::RectTransform& rect,
                            engine::Vector2 (engine::RectTransform::*get)() const,
                            void (engine::RectTransform::*set)(engine::Vector2), engine::Vector2 end,
                            float duration)
{
    // The getter and setter run later, as the tween steps, so they go through a Ref: once the
    // rectangle is gone, the getter gives a default vector and the setter does nothing.
    const engine::Ref<engine::RectTransform> target(&rect);
    return engine::Tween::To<engine::Vector2>(
               [target, get] { return target ? (*target.TryGet().*get)() : engine::Vector2(); },
               [target, set](engine::Vector2 value) {
                   if (engine::RectTransform* r = target.TryGet())
                       (r->*set)(value);
               },
               end, duration)
        .SetTarget(rect);
}

}

void TweenButton::Awake()
{
    engine::Selectable::Awake();
    if (engine::Application::isPlaying())
        Init();
}

bool TweenButton::Init()
{
    // The capture must happen only once: a later one could read a face that is sunk or in
    // mid-tween and take those offsets for the raised pose.
    if (_inited)
        return true;
    engine::Image* face = _forground.TryGet();
    // `_inited` stays false here, so the next state change tries again.
    if (face == nullptr)
        return false;
    const engine::RectTransform& rect = face->rectTransform();
    _defaultOffsetMin = rect.offsetMin();
    _defaultOffsetMax = rect.offsetMax();
    // Pressed, the face's bottom edge sits on the base.
    _pressedOffsetMin = engine::Vector2(_defaultOffsetMin.x, 0.0f);
    _inited = true;
    return true;
}

bool TweenButton::IsNormal(engine::SelectionState state)
{
    return state == engine::SelectionState::Normal || state == engine::SelectionState::Highlighted ||
           state == engine::SelectionState::Selected;
}

void TweenButton::DoStateTransition(engine::SelectionState state, bool instant)
{
    // The raised face replaces the selectable's tint: tinting the face as well would darken
    // the pressed colour twice.
    if (!engine::Application::isPlaying() || !Init())
        return;
    // Stops the running transition before new values are set, in the instant case too; otherwise
    // it would go on writing its offsets and colours over them.
    _transitionSequence.Kill();

    // Pose and colour are picked separately: Pressed and Disabled share the sunk pose and the
    // hidden shadow, but each has its own colour.
    const bool sunk = !IsNormal(state);
    const engine::Vector2 offsetMin = sunk ? _pressedOffsetMin : _defaultOffsetMin;
    const engine::Vector2 offsetMax = sunk ? _fullrect : _defaultOffsetMax;
    const engine::Ease ease = sunk ? _transitionInEase : _transitionOutEase;
    engine::Color color = _colors.normal;
    if (state == engine::SelectionState::Pressed)
        color = _colors.pressed;
    else if (state == engine::SelectionState::Disabled)
        color = _colors.disabled;
    const float shadowAlpha = sunk ? 0.0f : 1.0f;

    engine::Image& face = *_forground;
    engine::RectTransform& rect = face.rectTransform();
    engine::Image* shadow = _shadow.TryGet();
    if (instant)
    {
        rect.SetOffsetMin(offsetMin);
        rect.SetOffsetMax(offsetMax);
        face.SetColor(color);
        if (shadow != nullptr)
        {
            // Only the alpha is replaced, so the shadow keeps its own red, green and blue.
            engine::Color shade = shadow->color();
            shade.a = shadowAlpha;
            shadow->SetColor(shade);
        }
        return;
    }

    _transitionSequence = engine::Tween::Sequence().SetUpdate(true).SetTarget(*this);
    _transitionSequence.Append(OffsetTween(rect, &engine::RectTransform::offsetMin,
                                           &engine::RectTransform::SetOffsetMin, offsetMin,
                                           _transitionDuration)
                                   .SetEase(ease));
    // Joined, not appended, so that both offsets, the colour and the shadow change side by side
    // over the same duration.
    _transitionSequence.Join(OffsetTween(rect, &engine::RectTransform::offsetMax,
                                         &engine::RectTransform::SetOffsetMax, offsetMax, _transitionDuration)
                                 .SetEase(ease));
    _transitionSequence.Join(engine::UiTweens::Color(face, color, _transitionDuration).SetEase(ease));
    if (shadow != nullptr)
        _transitionSequence.Join(
            engine::UiTweens::Fade(*shadow, shadowAlpha, _transitionDuration).SetEase(ease));
}

void TweenButton::Press()
{
    if (!IsActive())
        return;
    if (IsInteractable())
    {
        HapticFeedback::Play(_hapticType);
        AudioExtension::Play(_sound.get());
        _onClick.Invoke();
        return;
    }
    HapticFeedback::Play(_hapticInactiveType);
    AudioExtension::Play(_soundInactive.get());
    _onClickUninteractable.Invoke();
}

void TweenButton::SetText(const std::string& text)
{
    if (engine::Text* label = _label.TryGet())
        label->SetText(text);
}

void TweenButton::SetActive(bool value)
{
    gameObject().SetActive(value);
}

void TweenButton::OnPointerClick(engine::PointerEventData& eventData)
{
    // Other pointer buttons are dropped here; a submit carries no button to check and goes
    // straight to Press.
    if (eventData.button != engine::PointerEventData::InputButton::Left)
        return;
    Press();
}

void TweenButton::OnSubmit(engine::BaseEventData& eventData)
{
    (void)eventData;
    Press();
}

}
