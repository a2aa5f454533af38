#pragma once

#include <deque>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tweener.h"
#include "ui/windows/PopupBase.h"
#include "ui/windows/PopupId.h"

namespace engine
{
class Image;
}

namespace snowsling
{

/// Raised by GetPopup<T> when the popup registered under an identifier is not a T.
class PopupTypeMismatch : public std::bad_cast
{
public:
    explicit PopupTypeMismatch(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

/// Shows the modal popups below it one at a time, first in first out, behind a full-screen
/// dim. The next popup is shown only when the closing one has finished hiding, so two popups
/// never fade at the same time. The popups are registered by identifier when the manager wakes
/// (inactive ones included) and hidden at once.
///
/// The back key (the UI event system's back notice) closes the current popup as a tap on the
/// dim does: only a popup that allows background close.
class PopupManager : public engine::Behaviour
{
public:
    /// The popup registered under `id`, queued with `from` as its analytics source; an unknown
    /// identifier logs a warning.
    void Enqueue(const PopupId& id, const std::string& from = std::string());
    void Enqueue(PopupBase<>& popup);
    /// The popup registered under `id` as a T: null (with an error) for an unknown identifier;
    /// throws PopupTypeMismatch when the popup is of another type.
    template <typename T>
    T* GetPopup(const PopupId& id);
    /// Shows the popup registered under `id` over the current one.
    void ShowOnTop(const PopupId& id, bool keepUnderlyingPopupVisible);
    /// A tap on the dim: closes the current popup when it allows background close.
    void CloseTop();
    /// Closes the current popup (its hide then brings the next), or takes a waiting one out of
    /// the queue.
    void Close(PopupBase<>& popup);
    /// Forgets every waiting popup; the current one stays.
    void ClearQueue();
    /// Called by the current popup when its hide has finished.
    void OnPopupHidden(PopupBase<>& popup);

    void EnqueueInstance(PopupBase<>& popup);
    void ShowOnTopInstance(PopupBase<>& popup, bool keepUnderlyingPopupVisible);

    /// The popup on screen, or null.
    PopupBase<>* CurrentPopup() const { return _currentPopup.TryGet(); }
    /// How many popups wait behind the current one.
    std::size_t QueuedCount() const { return _queue.size(); }
    bool IsQueued(const PopupBase<>& popup) const;

    // Scene settings (editor values in the original design).
    void SetDim(engine::Image* dim);
    engine::Image* Dim() const { return _dim.TryGet(); }
    void SetDimAlpha(float alpha) { _dimAlpha = alpha; }
    void SetDimDuration(float seconds) { _dimDuration = seconds; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PopupBase<>* Find(const PopupId& id) const;
    [[noreturn]] static void ThrowMismatch(const PopupId& id, const PopupBase<>& popup,
                                           const std::type_info& expected);
    static void LogUnknown(const PopupId& id, bool asError);
    void ShowImmediate(PopupBase<>& popup);
    void TryShowNext();
    void ShowDim();
    void HideDim();
    void FadeDim(float alpha, bool deactivateAtEnd);

    engine::Ref<engine::Image> _dim;
    float _dimAlpha = 0.75f;
    float _dimDuration = 0.25f;
    engine::Tweener _dimTween;
    std::unordered_map<PopupId, engine::Ref<PopupBase<>>> _idRegistry;
    std::deque<engine::Ref<PopupBase<>>> _queue;
    engine::Ref<PopupBase<>> _currentPopup;
    engine::Connection _backKey;
};

template <typename T>
T* PopupManager::GetPopup(const PopupId& id)
{
    PopupBase<>* popup = Find(id);
    if (popup == nullptr)
    {
        LogUnknown(id, true);
        return nullptr;
    }
    if (T* typed = dynamic_cast<T*>(popup))
        return typed;
    ThrowMismatch(id, *popup, typeid(T));
}

}
