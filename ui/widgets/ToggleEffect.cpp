/*
 * Ties a graphic's alpha to a toggle's value through a listener. Awake fills in references left
 * empty, subscribes, and shows the current value without a fade; OnDestroy takes the listener off
 * by its id.
 */
#include "ui/widgets/ToggleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace snowsling
{

void ToggleEffect::Awake()
{
    if (_graphic.TryGet() == nullptr)
        _graphic = gameObject().GetComponent<engine::Graphic>();
    if (_toggle.TryGet() == nullptr)
        _toggle = gameObject().GetComponentInParent<engine::Toggle>(true);
    engine::Toggle* toggle = _toggle.TryGet();
    if (toggle == nullptr)
        return;
    _listener = toggle->onValueChanged().AddListener([this](bool value) { OnToggle(value); });
    OnToggle(toggle->isOn(), true);
}

void ToggleEffect::OnDestroy()
{
    // An id of 0 means nothing was subscribed, and the toggle may already be gone by now.
    if (engine::Toggle* toggle = _toggle.TryGet(); toggle != nullptr && _listener != 0)
        toggle->onValueChanged().RemoveListener(_listener);
    _listener = 0;
}

void ToggleEffect::OnToggle(bool value, bool instant)
{
    engine::Graphic* graphic = _graphic.TryGet();
    if (graphic == nullptr)
        return;
    graphic->CrossFadeAlpha(value ? 1.0f : 0.0f, instant ? 0.0f : _duration, true);
}

}
