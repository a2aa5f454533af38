/*
 * Fades a set of renderers through one shared alpha. Show and Hide both go through FadeTo, which
 * calls SetAlpha once or lets a tween call it repeatedly, starting from the kept _alpha.
 */
#include "gameplay/levels/LevelLoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace snowsling
{
namespace
{

constexpr const char* kBaseColor = "_BaseColor";

}

void LevelLoadingScreen::Show(bool instant)
{
    FadeTo(1.0f, instant);
}

void LevelLoadingScreen::Hide(bool instant)
{
    FadeTo(0.0f, instant);
}

void LevelLoadingScreen::SetAlpha(float alpha)
{
    _alpha = alpha;
    for (const engine::Ref<engine::Renderer>& handle : _renderers)
    {
        engine::Renderer* renderer = handle.TryGet();
        if (renderer == nullptr)
            continue;
        if (const std::shared_ptr<engine::Material> material = renderer->material())
        {
            engine::Color color = material->GetColor(kBaseColor);
            color.a = alpha;
            material->SetColor(kBaseColor, color);
        }
    }
}

void LevelLoadingScreen::SetRenderers(std::vector<engine::Renderer*> renderers)
{
    // The new renderers are not touched here; they take the curtain's alpha at the next SetAlpha.
    _renderers.assign(renderers.begin(), renderers.end());
}

bool LevelLoadingScreen::Approximately(float a, float b)
{
    // Near 1 the tolerance is about 0.000001. For 0 against 0 the relative part is 0, and the tiny
    // floor lets the strict comparison still succeed.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

void LevelLoadingScreen::OnDestroy()
{
    _alphaTween.Kill();
}

void LevelLoadingScreen::FadeTo(float target, bool instant)
{
    // Killed before the comparison, so a request for the current alpha also stops a fade heading
    // elsewhere. A fade restarted at 0.5 still takes the full _duration.
    _alphaTween.Kill();
    if (Approximately(_alpha, target))
        return;
    if (instant)
    {
        SetAlpha(target);
        return;
    }
    // The tween is bound to this component, so it dies with it and never calls a freed curtain.
    _alphaTween = engine::Tween::To<float>([this] { return _alpha; },
                                           [this](float value) { SetAlpha(value); }, target, _duration)
                      .SetTarget(*this);
}

}
