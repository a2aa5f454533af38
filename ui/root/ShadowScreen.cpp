/*
 * Counts requests for a dimming layer and fades its content in when the count leaves zero and out
 * when it returns there. Show hands out a handle whose constructor adds the request and whose
 * disposal takes it back; the release that reaches zero calls Hide. Both fades share one tween
 * slot, and the old tween is killed before the next starts, so two fades never compete for the
 * same alpha.
 */
#include "ui/root/ShadowScreen.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace snowsling
{

namespace
{

constexpr float kShownAlpha = 0.75f;
constexpr float kFadeSeconds = 0.5f;

engine::ProcessState<engine::Ref<ShadowScreen>> g_instance;

}

ShadowScreen::ActionDisposable::ActionDisposable(ShadowScreen& screen) : _screen(&screen), _open(true)
{
    screen.IncrementShowCounter();
}

// The source is left closed, so its destructor releases nothing and the count stays as it was.
ShadowScreen::ActionDisposable::ActionDisposable(ActionDisposable&& other) noexcept
    : _screen(std::move(other._screen)), _open(std::exchange(other._open, false))
{
}

ShadowScreen::ActionDisposable& ShadowScreen::ActionDisposable::operator=(ActionDisposable&& other) noexcept
{
    if (this != &other)
    {
        // The request held so far is released first; overwritten, it would stay counted and the
        // layer could not hide.
        Dispose();
        _screen = std::move(other._screen);
        _open = std::exchange(other._open, false);
    }
    return *this;
}

void ShadowScreen::ActionDisposable::Dispose()
{
    // Each request is released once: a second Dispose would take away another holder's request.
    if (!std::exchange(_open, false))
        return;
    // The handle may outlive the screen, in which case there is no count left to lower.
    if (ShadowScreen* screen = _screen.TryGet())
        screen->DecrementShowCounter();
}

ShadowScreen* ShadowScreen::Instance()
{
    return g_instance->TryGet();
}

void ShadowScreen::Awake()
{
    if (ShadowScreen* existing = Instance(); existing != nullptr && existing != this)
    {
        engine::Debug::LogError(engine::Format("[ShadowScreen] A second ShadowScreen on {0}: the one on {1} "
                                               "stays the instance; this one is not used",
                                               gameObject().name(), existing->gameObject().name()));
        return;
    }
    *g_instance = engine::Ref<ShadowScreen>(this);
    if (transform().parent() == nullptr)
        engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (engine::CanvasGroup* content = Content())
    {
        content->SetAlpha(0.0f);
        content->gameObject().SetActive(false);
    }
}

void ShadowScreen::OnDestroy()
{
    _bgTween.Kill();
    // A second ShadowScreen that was refused in Awake must not clear the slot of the one in use.
    if (Instance() == this)
        g_instance->Reset();
}

void ShadowScreen::SetContent(engine::CanvasGroup* content)
{
    _content = engine::Ref<engine::CanvasGroup>(content);
}

ShadowScreen::ActionDisposable ShadowScreen::Show()
{
    engine::Debug::Log(engine::Format("[ShadowScreen] Show, requests count: {0}", _showHandlesCount));
    if (_showHandlesCount == 0)
    {
        // Stops a fade-out still under way; its completion would otherwise deactivate the content
        // just shown.
        _bgTween.Kill();
        if (engine::CanvasGroup* content = Content())
        {
            content->gameObject().SetActive(true);
            _bgTween = engine::UiTweens::Fade(*content, kShownAlpha, kFadeSeconds).SetUpdate(true);
        }
    }
    // The handle's constructor raises the count, so the test above sees it without this request.
    // Two holders take it from 0 to 1 to 2, and only the first starts a fade.
    return ActionDisposable(*this);
}

void ShadowScreen::TryHide()
{
    DecrementShowCounter();
}

void ShadowScreen::IncrementShowCounter()
{
    ++_showHandlesCount;
}

void ShadowScreen::DecrementShowCounter()
{
    engine::Debug::Log(engine::Format("[ShadowScreen] Decrement Show Counter {0}", _showHandlesCount));
    if (_showHandlesCount <= 0)
    {
        engine::Debug::LogWarning(
            engine::Format("[ShadowScreen] Decrement ignored, counter is already {0}", _showHandlesCount));
        return;
    }
    --_showHandlesCount;
    if (_showHandlesCount == 0)
        Hide();
}

void ShadowScreen::Hide()
{
    engine::Debug::Log("[ShadowScreen] Hide requested");
    _bgTween.Kill();
    engine::CanvasGroup* content = Content();
    if (content == nullptr)
        return;
    // The content may be destroyed before the fade ends, so the completion checks a reference
    // instead of using a pointer.
    const engine::Ref<engine::CanvasGroup> target(content);
    _bgTween = engine::UiTweens::Fade(*content, 0.0f, kFadeSeconds).SetUpdate(true).OnComplete([target] {
        engine::Debug::Log("[ShadowScreen] Hidden");
        if (engine::CanvasGroup* group = target.TryGet())
            group->gameObject().SetActive(false);
    });
}

}
