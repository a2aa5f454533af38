/*
 * Runs a queue of modal popups over one shared dim image. Requests by identifier are resolved in
 * the registry filled at Awake, then join requests by instance in EnqueueInstance or
 * ShowOnTopInstance, which show the popup or put it in the queue. A closing popup stays current
 * through its fade; its hide notice comes back through OnPopupHidden, which takes the next one
 * from the queue or fades the dim out. The current popup, the queue and the dim's tween are the
 * state these steps share, and a popup must not be both current and queued.
 */
#include "ui/windows/PopupManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/di/TypeId.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "ui/navigation/UiNavigationHistory.h"

namespace snowsling
{

namespace
{

// The class name as the log lines give it: without its namespaces.
std::string ShortTypeName(const std::type_info& type)
{
    std::string name = engine::TypeName(type);
    // Cuts after the last "::", so "a::b::C" gives "C". A name without one is returned whole,
    // since npos + 2 would wrap to 1 and drop its first letter.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}

void PopupManager::Awake()
{
    std::vector<PopupBase<>*> popups = gameObject().GetComponentsInChildren<PopupBase<>>(true);
    for (PopupBase<>* popup : popups)
    {
        // The first popup found keeps a duplicated identifier. One that is refused here is still
        // hidden below and can still be shown by instance.
        const PopupId& id = popup->popupId();
        if (id.IsNone())
        {
            engine::Debug::LogWarning("[PopupManager] " + ShortTypeName(typeid(*popup)) +
                                      " has no PopupId set.");
        }
        else if (_idRegistry.contains(id))
        {
            engine::Debug::LogError(engine::Format("[PopupManager] Duplicated PopupId {0} also found on {1}.",
                                                   id.ToString(), ShortTypeName(typeid(*popup))));
        }
        else
        {
            _idRegistry.emplace(id, engine::Ref<PopupBase<>>(popup));
        }
        popup->SetActive(false, true);
    }
    // Starting inactive at alpha 0 makes the first fade-in rise from nothing, because FadeDim
    // starts from the alpha the image has.
    if (engine::Image* dim = Dim())
    {
        engine::Color color = dim->color();
        color.a = 0.0f;
        dim->SetColor(color);
        dim->gameObject().SetActive(false);
    }
}

void PopupManager::OnEnable()
{
    _backKey = engine::EventSystem::backPressed().Connect([this] { CloseTop(); });
}

void PopupManager::OnDisable()
{
    _backKey.Disconnect();
}

void PopupManager::OnDestroy()
{
    _dimTween.Kill();
}

void PopupManager::SetDim(engine::Image* dim)
{
    _dim = engine::Ref<engine::Image>(dim);
}

void PopupManager::Enqueue(const PopupId& id, const std::string& from)
{
    PopupBase<>* popup = Find(id);
    if (popup == nullptr)
    {
        LogUnknown(id, false);
        return;
    }
    // Set before queuing, because EnqueueInstance may show the popup at once and the show consumes
    // the source.
    popup->SetAnalyticsSource(from);
    EnqueueInstance(*popup);
}

void PopupManager::Enqueue(PopupBase<>& popup)
{
    EnqueueInstance(popup);
}

void PopupManager::ShowOnTop(const PopupId& id, bool keepUnderlyingPopupVisible)
{
    PopupBase<>* popup = Find(id);
    if (popup == nullptr)
    {
        LogUnknown(id, false);
        return;
    }
    ShowOnTopInstance(*popup, keepUnderlyingPopupVisible);
}

void PopupManager::CloseTop()
{
    PopupBase<>* current = CurrentPopup();
    if (current == nullptr || !current->AllowBackgroundClose())
        return;
    current->ReportInteraction(UiAnalyticsAction::Close);
    current->Close();
}

void PopupManager::Close(PopupBase<>& popup)
{
    // A popup that is not current may still be visible, kept under another by ShowOnTopInstance.
    // It leaves the queue and then falls through to a normal hide, whose notice OnPopupHidden
    // ignores.
    if (&popup != CurrentPopup())
    {
        std::erase_if(_queue,
                      [&](const engine::Ref<PopupBase<>>& queued) { return queued.TryGet() == &popup; });
        // A waiting popup that was never shown has nothing to hide, only its navigation entry.
        if (!popup.IsActive())
        {
            UiNavigationHistory::NotifyRemoved(popup);
            return;
        }
    }
    popup.SetActive(false);
}

void PopupManager::ClearQueue()
{
    for (const engine::Ref<PopupBase<>>& queued : _queue)
    {
        // A popup kept visible under the current one is still on screen, so no removal is reported
        // for it.
        PopupBase<>* popup = queued.TryGet();
        if (popup != nullptr && !popup->IsActive())
            UiNavigationHistory::NotifyRemoved(*popup);
    }
    _queue.clear();
}

void PopupManager::OnPopupHidden(PopupBase<>& popup)
{
    // Hides of other popups, such as those from Awake, must not advance the queue. The current
    // popup is cleared first, so that with nothing waiting the next request is shown directly.
    if (&popup != CurrentPopup())
        return;
    _currentPopup = nullptr;
    TryShowNext();
}

void PopupManager::EnqueueInstance(PopupBase<>& popup)
{
    // A popup that is fading out is still current, so asking for it again during its hide is
    // ignored, and other requests made then are queued.
    if (&popup == CurrentPopup() || IsQueued(popup))
        return;
    if (CurrentPopup() == nullptr)
        ShowImmediate(popup);
    else
        _queue.emplace_back(&popup);
}

void PopupManager::ShowOnTopInstance(PopupBase<>& popup, bool keepUnderlyingPopupVisible)
{
    if (&popup == CurrentPopup() || IsQueued(popup))
        return;
    PopupBase<>* current = CurrentPopup();
    if (current == nullptr)
    {
        ShowImmediate(popup);
        return;
    }
    // With A current and C waiting, showing B gives the queue A, C. If A stays visible, B becomes
    // current at once; otherwise B goes in front, giving B, A, C, and A's finished hide brings B.
    // Either way A follows when B closes.
    _queue.emplace_front(current);
    if (keepUnderlyingPopupVisible)
    {
        current->SetBlocksRaycasts(false);
        ShowImmediate(popup);
        return;
    }
    // The new popup waits at the head until the current one has stepped aside; the suspended
    // one comes back after it.
    _queue.emplace_front(&popup);
    // Must precede SetActive, which reads and clears the flag within the call to report a
    // suspension instead of a close.
    current->SuspendNext = true;
    current->SetActive(false);
}

bool PopupManager::IsQueued(const PopupBase<>& popup) const
{
    return std::any_of(_queue.begin(), _queue.end(),
                       [&](const engine::Ref<PopupBase<>>& queued) { return queued.TryGet() == &popup; });
}

PopupBase<>* PopupManager::Find(const PopupId& id) const
{
    const auto found = _idRegistry.find(id);
    // Null stands both for an identifier that is not registered and for a popup whose reference no
    // longer resolves; callers report the two alike.
    return found != _idRegistry.end() ? found->second.TryGet() : nullptr;
}

void PopupManager::ThrowMismatch(const PopupId& id, const PopupBase<>& popup, const std::type_info& expected)
{
    const std::string message =
        engine::Format("[PopupManager] Popup '{0}' is {1}, expected {2}.", id.ToString(),
                       ShortTypeName(typeid(popup)), ShortTypeName(expected));
    // Logged before the throw, so the mismatch is on record even if a caller swallows the
    // exception. typeid on the reference names the popup's actual class, not its base.
    engine::Debug::LogError(message);
    throw PopupTypeMismatch(message);
}

void PopupManager::LogUnknown(const PopupId& id, bool asError)
{
    const std::string message =
        engine::Format("[PopupManager] No popup registered with id {0}.", id.ToString());
    if (asError)
        engine::Debug::LogError(message);
    else
        engine::Debug::LogWarning(message);
}

void PopupManager::ShowImmediate(PopupBase<>& popup)
{
    _currentPopup = engine::Ref<PopupBase<>>(&popup);
    if (engine::Image* dim = Dim())
    {
        // The order matters: the dim goes above its siblings, then the popup above the dim. A
        // popup kept visible underneath therefore ends up below the dim.
        dim->transform().SetAsLastSibling();
        popup.transform().SetAsLastSibling();
    }
    ShowDim();
    popup.SetActive(true);
    // A popup that stayed visible underneath is already active, so SetActive returns early; this
    // line gives it back the input that ShowOnTopInstance took away.
    popup.SetBlocksRaycasts(true);
}

void PopupManager::TryShowNext()
{
    // A popup destroyed while it waited is passed over, also in the frame it was destroyed in
    // (it still exists until the frame ends; shown now, it would never report its hide).
    while (!_queue.empty())
    {
        PopupBase<>* next = _queue.front().TryGetAlive();
        _queue.pop_front();
        if (next != nullptr)
        {
            ShowImmediate(*next);
            return;
        }
    }
    // Reached only with an empty queue, so the dim stays up between two consecutive popups.
    HideDim();
}

void PopupManager::ShowDim()
{
    FadeDim(_dimAlpha, false);
}

void PopupManager::HideDim()
{
    FadeDim(0.0f, true);
}

void PopupManager::FadeDim(float alpha, bool deactivateAtEnd)
{
    engine::Image* dim = Dim();
    if (dim == nullptr)
        return;
    // A fade-out still running would deactivate the dim at its end, under a popup shown meanwhile.
    // The new fade continues from the alpha reached so far.
    _dimTween.Kill();
    if (!deactivateAtEnd)
        dim->gameObject().SetActive(true);
    // The callbacks hold a reference and resolve it on each call, so they do nothing once the
    // image is gone.
    const engine::Ref<engine::Image> target(dim);
    _dimTween = engine::Tween::To<float>(
                    [target] {
                        const engine::Image* image = target.TryGet();
                        return image != nullptr ? image->color().a : 0.0f;
                    },
                    [target](float value) {
                        if (engine::Image* image = target.TryGet())
                        {
                            engine::Color color = image->color();
                            color.a = value;
                            image->SetColor(color);
                        }
                    },
                    alpha, _dimDuration)
                    .SetTarget(*dim);
    // The object is switched off after the fade, since doing it earlier would cut the fade-out
    // short.
    if (deactivateAtEnd)
    {
        _dimTween.OnComplete([target] {
            if (engine::Image* image = target.TryGet())
                image->gameObject().SetActive(false);
        });
    }
}

}
