#include "ui/windows/TweenWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace snowsling
{

// The tweened sequence and the navigation reports come with the window base; until then a
// show or hide takes effect at once with its notices.
void TweenWindow::SetActive(bool value, float /*delay*/, bool /*immediately*/)
{
    if (value == _isActive && value == gameObject().activeSelf())
    {
        if (value)
        {
            _pendingAnalyticsSource.reset();
        }
        return;
    }
    _isActive = value;
    if (value)
    {
        _pendingAnalyticsSource.reset();
        OnBeginShow.Invoke();
        OnShow();
        gameObject().SetActive(true);
        CanvasGroup().SetAlpha(1.0f);
        CanvasGroup().SetBlocksRaycasts(true);
        OnShowed.Invoke();
        return;
    }
    SuspendNext = false;
    OnBeginHide.Invoke();
    OnHideBegan.Invoke();
    OnHide();
    CanvasGroup().SetBlocksRaycasts(false);
    if (!gameObject().activeSelf())
    {
        return;
    }
    gameObject().SetActive(false);
    OnHided.Invoke();
    OnHideComplete.Invoke();
}

void TweenWindow::SetActive(bool value)
{
    SetActive(value, 0.0f, false);
}

void TweenWindow::SetActive(bool value, bool immediately)
{
    SetActive(value, 0.0f, immediately);
}

void TweenWindow::SetActiveDelayed(bool value)
{
    SetActive(value, _duration, false);
}

void TweenWindow::SetActive(GameState state)
{
    SetActive(state == _state);
}

void TweenWindow::Toggle()
{
    SetActive(!_isActive);
}

void TweenWindow::SetBlocksRaycasts(bool value)
{
    CanvasGroup().SetBlocksRaycasts(value);
}

void TweenWindow::SetAnalyticsSource(const std::string& source)
{
    if (!source.empty())
    {
        _pendingAnalyticsSource = source;
    }
}

void TweenWindow::ReportInteraction(UiAnalyticsAction /*action*/) {}

bool TweenWindow::IsActive()
{
    _isActive = CanvasGroup().alpha() > 0.0f && gameObject().activeSelf();
    return _isActive;
}

bool TweenWindow::IsShown() const
{
    return gameObject().activeInHierarchy();
}

engine::CanvasGroup& TweenWindow::CanvasGroup()
{
    if (engine::CanvasGroup* group = _canvasGroup.TryGet())
    {
        return *group;
    }
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr)
    {
        group = &gameObject().AddComponent<engine::CanvasGroup>();
    }
    _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    return *group;
}

std::string TweenWindow::UiName() const
{
    return _uiName.empty() ? gameObject().name() : _uiName;
}

void TweenWindow::SetScalePivot(engine::Transform* pivot)
{
    _scalePivot = engine::Ref<engine::Transform>(pivot);
}

}
