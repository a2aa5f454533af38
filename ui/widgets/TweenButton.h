#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "services/HapticType.h"
#include "ui/widgets/SelectableColor.h"

namespace engine
{
class Image;
class Text;
}

namespace snowsling
{

class AudioClipAsset;

/// A button drawn as a raised face over a base: pressed or disabled, the face sinks onto the
/// base (its offsets tween to the pressed ones), changes colour and loses its shadow; released,
/// it rises again. A press plays the haptic pulse and sound of the current interactability and
/// raises OnClick, or OnClickUninteractable when the button is not interactable, so a greyed-out
/// button can still explain itself.
///
/// Editor data is read when the button first shows a state with a face: set it before then
/// (on an inactive object, or before the first frame).
class TweenButton : public engine::Selectable,
                    public engine::IPointerClickHandler,
                    public engine::ISubmitHandler
{
public:
    void Awake() override;

    engine::UiEvent<>& OnClick() { return _onClick; }
    engine::UiEvent<>& OnClickUninteractable() { return _onClickUninteractable; }

    /// Nothing while the button is not active. Interactable: `_hapticType`, `_sound`, then
    /// OnClick; otherwise `_hapticInactiveType`, `_soundInactive`, then OnClickUninteractable.
    void Press();
    /// Writes the label; nothing without one.
    void SetText(const std::string& text);
    /// Switches the button's object on or off.
    void SetActive(bool value);
    /// True for Normal, Highlighted and Selected: the states that show the raised face.
    static bool IsNormal(engine::SelectionState state);

    /// Only the primary (left) pointer button presses.
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;

    // Editor data.
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _forground;
    engine::Ref<engine::Image> _shadow;
    SelectableColor _colors;
    HapticType _hapticType = HapticType::Light;
    std::shared_ptr<AudioClipAsset> _sound;
    HapticType _hapticInactiveType = HapticType::None;
    std::shared_ptr<AudioClipAsset> _soundInactive;
    float _transitionDuration = 0.15f;
    engine::Ease _transitionInEase = engine::Ease::OutQuad;
    engine::Ease _transitionOutEase = engine::Ease::OutQuad;
    /// The face's top-right offset while pressed or disabled.
    engine::Vector2 _fullrect;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    /// Captures the face's authored offsets once; false while there is no face.
    bool Init();

    engine::UiEvent<> _onClick;
    engine::UiEvent<> _onClickUninteractable;
    engine::Vector2 _defaultOffsetMin;
    engine::Vector2 _defaultOffsetMax;
    engine::Vector2 _pressedOffsetMin;
    bool _inited = false;
    engine::Sequence _transitionSequence;
};

}
