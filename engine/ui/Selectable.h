#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace engine
{

class Graphic;
class RectTransform;

enum class SelectionState
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4,
};

/// Tint colours of the five states; the tint is colour × colorMultiplier.
struct ColorBlock
{
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    /// Seconds of unscaled time for a tint change.
    float fadeDuration = 0.1f;

    const Color& ForState(SelectionState state) const;
};

/// Base of the interactive controls. Tracks the pointer (inside, down) and the selection and
/// derives the visual state from them, in this priority: Disabled (not interactable, also
/// through a canvas group above), Pressed (left pointer down since it was pressed here),
/// Selected (the event system's selected object), Highlighted (pointer inside), Normal.
///
/// Every change of state calls DoStateTransition, whose default tints the target graphic
/// (the Graphic on this object unless set). The state is re-evaluated at every event and once
/// per frame in Update, so a canvas group switched off above shows at the next frame.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
public:
    enum class Transition
    {
        None,
        ColorTint,
    };

    /// Ensures the RectTransform and takes the Graphic on this object as target if none is set.
    /// Overrides must call it.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Own switch, canvas groups above and being enabled on an active object.
    bool IsInteractable() const;
    /// Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

    Transition transition() const { return _transition; }
    void SetTransition(Transition value) { _transition = value; }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& value) { _colors = value; }
    /// The graphic tinted by the default transition; null when none.
    Graphic* targetGraphic() const { return _targetGraphic.TryGet(); }
    void SetTargetGraphic(Graphic* value);

    /// The state last shown (see the class comment for the rules).
    SelectionState currentSelectionState() const { return _shownState; }
    bool isPointerInside() const { return _isPointerInside; }
    bool isPointerDown() const { return _isPointerDown; }
    bool hasSelection() const { return _hasSelection; }

    /// Makes this the event system's selected object.
    void Select();

    RectTransform& rectTransform() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    /// Shows a state. The default tints the target graphic (ColorTint), over
    /// colors().fadeDuration of unscaled time unless instant. Runs for every change of state,
    /// and instantly when the control is enabled.
    virtual void DoStateTransition(SelectionState state, bool instant);

    /// Recomputes the state and calls DoStateTransition when it differs from the one shown.
    void EvaluateAndTransitionToSelectionState(bool instant = false);
    SelectionState ComputeSelectionState() const;

private:
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    Transition _transition = Transition::ColorTint;
    SelectionState _shownState = SelectionState::Normal;
    bool _interactable = true;
    bool _isPointerInside = false;
    bool _isPointerDown = false;
    bool _hasSelection = false;
    bool _stateShown = false;
};

}
