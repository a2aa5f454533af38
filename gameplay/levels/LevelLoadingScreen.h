#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweener.h"

namespace snowsling
{

/// The curtain over a level while it loads: renderers whose material colour "_BaseColor" takes
/// the curtain's alpha. Opaque at creation (alpha 1).
class LevelLoadingScreen : public engine::Behaviour
{
public:
    /// Stops a running fade; unless the curtain is already (approximately) opaque, sets alpha 1
    /// at once with `instant`, else fades there over Duration() on game time.
    void Show(bool instant);
    /// As Show, towards alpha 0.
    void Hide(bool instant);
    /// Every renderer's "_BaseColor" keeps its red, green and blue and takes alpha `alpha`.
    void SetAlpha(float alpha);

    float Alpha() const { return _alpha; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    /// Set by the scene builder.
    void SetRenderers(std::vector<engine::Renderer*> renderers);

    /// |a - b| < max(0.000001 x max(|a|, |b|), 8 x the smallest positive float).
    static bool Approximately(float a, float b);

protected:
    void OnDestroy() override;

private:
    void FadeTo(float target, bool instant);

    std::vector<engine::Ref<engine::Renderer>> _renderers;
    float _duration = 1.0f;
    engine::Tweener _alphaTween;
    float _alpha = 1.0f;
};

}
