#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/di/Injectable.h"
#include "ui/windows/PopupId.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{

class PopupManager;

/// `PopupBase<>` is the base of every modal popup; `PopupBase<T>` (T the popup itself) the
/// base of popups that features fetch by their own type with `PopupManager::GetPopup<T>`.
///
/// Decision: one template name with a `void` default, as the event bus does, so that both
/// forms keep the name the design gives them; a separate name for the typed form was the
/// alternative, and would have split one concept in two.
template <typename T = void>
class PopupBase;

/// A window that the popup manager shows one at a time behind its dim. Show and ShowOnTop go
/// through the manager; Close asks it to close this popup, and overrides may ask the player
/// first. The manager comes from the container (Construct); without one the popup logs an
/// error and does nothing.
template <>
class PopupBase<void> : public TweenWindow, public engine::Injectable<PopupBase<void>>
{
public:
    void Construct(PopupManager& popupManager);

    /// Queued behind the current popup, or shown at once when none is up.
    void Show();
    /// As Show, with the analytics source reported with the show (an empty one is ignored).
    void Show(const std::string& from);
    void ShowOnTop();
    void ShowOnTop(bool keepUnderlyingPopupVisible);
    /// Over the current popup: it steps aside until this one closes, or with
    /// `keepUnderlyingPopupVisible` stays visible under the dim.
    void ShowOnTop(const std::string& from, bool keepUnderlyingPopupVisible);
    /// Asks the manager to close this popup.
    virtual void Close();
    /// The end of this popup's hide: lets the manager bring the next one.
    void HandleHideComplete();

    const PopupId& popupId() const { return _popupId; }
    void SetPopupId(PopupId id) { _popupId = std::move(id); }
    /// Whether a tap on the dim (or the back key) closes it.
    bool AllowBackgroundClose() const { return _allowBackgroundClose; }
    void SetAllowBackgroundClose(bool value) { _allowBackgroundClose = value; }
    PopupManager* popupManager() const { return _popupManager.TryGet(); }

protected:
    PopupBase() = default;
    void Awake() override;
    void OnDestroy() override;

private:
    /// The manager, or null after an error naming the popup and what was asked.
    PopupManager* RequireManager(const char* operation) const;

    PopupId _popupId;
    bool _allowBackgroundClose = true;
    engine::Ref<PopupManager> _popupManager;
};

/// The base of a popup fetched by its own type T (T derives from PopupBase<T>).
template <typename T>
class PopupBase : public PopupBase<void>
{
protected:
    PopupBase() = default;
};

}
