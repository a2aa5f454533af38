#include "ui/windows/PopupBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/text/Format.h"
#include "ui/windows/PopupManager.h"

namespace snowsling
{

void PopupBase<void>::Construct(PopupManager& popupManager)
{
    _popupManager = engine::Ref<PopupManager>(&popupManager);
}

void PopupBase<void>::Show()
{
    Show(std::string());
}

void PopupBase<void>::Show(const std::string& from)
{
    SetAnalyticsSource(from);
    if (PopupManager* manager = RequireManager("Show"))
        manager->EnqueueInstance(*this);
}

void PopupBase<void>::ShowOnTop()
{
    ShowOnTop(std::string(), false);
}

void PopupBase<void>::ShowOnTop(bool keepUnderlyingPopupVisible)
{
    ShowOnTop(std::string(), keepUnderlyingPopupVisible);
}

void PopupBase<void>::ShowOnTop(const std::string& from, bool keepUnderlyingPopupVisible)
{
    SetAnalyticsSource(from);
    // By identifier, as the manager offers it: a popup without one is refused with its warning.
    if (PopupManager* manager = RequireManager("ShowOnTop"))
        manager->ShowOnTop(_popupId, keepUnderlyingPopupVisible);
}

void PopupBase<void>::Close()
{
    if (PopupManager* manager = RequireManager("Close"))
        manager->Close(*this);
}

void PopupBase<void>::HandleHideComplete()
{
    if (PopupManager* manager = popupManager())
        manager->OnPopupHidden(*this);
}

void PopupBase<void>::Awake()
{
    TweenWindow::Awake();
    OnHideComplete.Connect<&PopupBase<void>::HandleHideComplete>(this);
}

void PopupBase<void>::OnDestroy()
{
    OnHideComplete.Disconnect<&PopupBase<void>::HandleHideComplete>(this);
    // Destroyed while current, the popup never finishes its hide: the manager moves on as if it
    // had, so the queue and the dim are not left waiting for it. Nothing when the manager goes too.
    if (PopupManager* manager = _popupManager.TryGetAlive())
        manager->OnPopupHidden(*this);
    TweenWindow::OnDestroy();
}

PopupManager* PopupBase<void>::RequireManager(const char* operation) const
{
    PopupManager* manager = popupManager();
    if (manager == nullptr)
        engine::Debug::LogError(engine::Format("[PopupBase] {0} on {1}: no popup manager was given; ignored",
                                               operation, gameObject().name()));
    return manager;
}

}
