/*
 * Computes a grid's cell size from the width of its rectangle. Fit only starts a coroutine, which
 * waits for the end of the frame and then calls FitNow, so CellSize read right after Fit still
 * gives the earlier size.
 */
#include "ui/widgets/SkinsIconsFitter.h"

#include <string>

#include "engine/async/Async.h"
#include "engine/async/DestroyCancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace snowsling
{

struct FitRoutine
{
    static engine::Task<> Run(engine::Ref<SkinsIconsFitter> fitter, engine::CancellationToken token)
    {
        co_await engine::Async::WaitForEndOfFrame(token);
        // The component may be destroyed during the wait, so it is looked up again through the
        // Ref.
        if (SkinsIconsFitter* alive = fitter.TryGet())
            alive->FitNow();
    }
};

void SkinsIconsFitter::Awake()
{
    _gridLayout = gameObject().GetComponent<engine::GridLayoutGroup>();
    _rectTransform = &engine::RectTransform::Of(gameObject());
}

void SkinsIconsFitter::Fit()
{
    FitRoutine::Run(engine::Ref<SkinsIconsFitter>(this), engine::GetCancellationTokenOnDestroy(*this))
        .Forget();
}

engine::Vector2 SkinsIconsFitter::CellSize() const
{
    const engine::GridLayoutGroup* grid = _gridLayout.TryGet();
    return grid != nullptr ? grid->cellSize() : engine::Vector2::zero;
}

void SkinsIconsFitter::FitNow()
{
    // Looks the references up again when Awake has not filled them or their targets are gone.
    if (_gridLayout.TryGet() == nullptr)
        _gridLayout = gameObject().GetComponent<engine::GridLayoutGroup>();
    if (_rectTransform.TryGet() == nullptr)
        _rectTransform = &engine::RectTransform::Of(gameObject());
    engine::GridLayoutGroup* grid = _gridLayout.TryGet();
    if (grid == nullptr)
    {
        engine::Debug::LogWarning("[SkinsIconsFitter] " + name() + " has no grid layout to fit");
        return;
    }
    // The count is the divisor below, so zero or less must stop here.
    if (countInRow <= 0)
    {
        engine::Debug::LogWarning("[SkinsIconsFitter] " + name() + ": countInRow " +
                                  std::to_string(countInRow) + " is not positive; the cells keep their size");
        return;
    }
    const float count = static_cast<float>(countInRow);
    // With width 430, left padding 10, spacing 20 and 4 in a row: (430 − 10 − 60) / 4 = 90, and a
    // height of 135.
    const float width = (_rectTransform->rect().width - static_cast<float>(grid->padding().left) -
                         grid->spacing().x * (count - 1.0f)) /
                        count;
    grid->SetCellSize(engine::Vector2(width, kHeightPerWidth * width));
}

}
