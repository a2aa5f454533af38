#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine
{
class CanvasGroup;
}

namespace snowsling
{

/// A full-screen dimming layer that several screens may ask for at once: it fades in on the
/// first open request and out when the last one is released. One per process; it survives
/// scene changes when it is a root object.
class ShadowScreen : public engine::Behaviour
{
public:
    /// One open request. Released by Dispose() or by its destructor; only the first release
    /// counts, so a handle disposed twice (or disposed, then destroyed) releases once. Moving
    /// it moves the request.
    class ActionDisposable
    {
    public:
        ActionDisposable() = default;
        ~ActionDisposable() { Dispose(); }
        ActionDisposable(ActionDisposable&& other) noexcept;
        ActionDisposable& operator=(ActionDisposable&& other) noexcept;
        ActionDisposable(const ActionDisposable&) = delete;
        ActionDisposable& operator=(const ActionDisposable&) = delete;

        void Dispose();
        /// Still holds its request.
        bool IsOpen() const { return _open; }

    private:
        friend class ShadowScreen;
        explicit ActionDisposable(ShadowScreen& screen);

        engine::Ref<ShadowScreen> _screen;
        bool _open = false;
    };

    /// The one instance, or null before it wakes (and after it is destroyed).
    static ShadowScreen* Instance();

    /// Opens a request: the layer fades in when this is the first one.
    [[nodiscard]] ActionDisposable Show();
    /// Same as DecrementShowCounter.
    void TryHide();
    /// Counts a request without showing anything.
    void IncrementShowCounter();
    /// Releases one request; the last one hides the layer. An unbalanced release is ignored
    /// with a warning.
    void DecrementShowCounter();
    /// Fades the layer out, whatever the count.
    void Hide();

    int ShowHandlesCount() const { return _showHandlesCount; }
    void SetContent(engine::CanvasGroup* content);
    engine::CanvasGroup* Content() const { return _content.TryGet(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::CanvasGroup> _content;
    engine::Tweener _bgTween;
    int _showHandlesCount = 0;
};

}
