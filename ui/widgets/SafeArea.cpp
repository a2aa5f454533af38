/*
 * Turns the screen's safe area into anchors for a rectangle on a canvas. Start finds both,
 * subscribes to size changes and makes the first pass; Refresh filters out repeats, and
 * UpdateSizeToSafeArea does the division and writes the anchors.
 */
#include "ui/widgets/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace snowsling
{

engine::Rect SafeArea::GetSafeArea()
{
    return engine::Screen::safeArea();
}

void SafeArea::Start()
{
    safeAreaRect = &engine::RectTransform::Of(gameObject());
    canvas = gameObject().GetComponentInParent<engine::Canvas>(true);
    _sizeChanged = safeAreaRect->sizeChanged().Connect([this](engine::Vector2) { Refresh(); });
    Refresh();
}

void SafeArea::Refresh()
{
    const engine::Rect safe = GetSafeArea();
    if (safe == lastSafeArea || canvas.TryGet() == nullptr)
        return;
    // Stored before the anchors are written, since that write can change the size and lead back to
    // Refresh; the equal area then ends the round.
    lastSafeArea = safe;
    UpdateSizeToSafeArea();
}

void SafeArea::UpdateSizeToSafeArea()
{
    engine::RectTransform* rect = safeAreaRect.TryGet();
    engine::Canvas* layer = canvas.TryGet();
    if (rect == nullptr || layer == nullptr)
        return;
    // The canvas's pixel size: its rect in its own units times its scale factor (the screen,
    // for a screen-space canvas).
    const engine::Vector2 pixels = layer->rectTransform().rect().size() * layer->scaleFactor();
    if (pixels.x <= 0.0f || pixels.y <= 0.0f)
        return;
    const engine::Rect safe = lastSafeArea;
    // On 1000 × 2000 pixels, a safe area at y 100 with height 1800 gives y anchors 0.05 and 0.95.
    const engine::Vector2 anchorMin(safe.x / pixels.x, safe.y / pixels.y);
    const engine::Vector2 anchorMax((safe.x + safe.width) / pixels.x, (safe.y + safe.height) / pixels.y);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin(engine::Vector2::zero);
    rect->SetOffsetMax(engine::Vector2::zero);
    OnSafeAreaChanged.Invoke(anchorMin, anchorMax);
}

}
