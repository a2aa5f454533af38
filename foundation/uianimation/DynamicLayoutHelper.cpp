/*
 * Rebuilds the layout on enable, then starts a coroutine that repeats it over the next two frames.
 * The coroutine takes a token tied to disabling, so a switched-off element does not go on
 * rebuilding.
 */
#include "foundation/uianimation/DynamicLayoutHelper.h"

#include "engine/async/Async.h"
#include "engine/async/DisableCancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace snowsling
{
namespace
{

engine::Task<> RebuildOnNextFrames(engine::Ref<DynamicLayoutHelper> helper, engine::CancellationToken token)
{
    for (int frame = 0; frame < 2; ++frame)
    {
        co_await engine::Async::NextFrame(token);
        // Resolved again after each wait, because the helper may have been destroyed in between.
        if (DynamicLayoutHelper* alive = helper.TryGet())
            alive->RebuiltLayout();
    }
}

}

void DynamicLayoutHelper::Awake()
{
    if (content.TryGet() == nullptr)
        content = gameObject().GetComponent<engine::RectTransform>();
}

void DynamicLayoutHelper::OnEnable()
{
    RebuiltLayout();
    RebuildOnNextFrames(engine::Ref<DynamicLayoutHelper>(this), engine::GetCancellationTokenOnDisable(*this))
        .Forget();
}

void DynamicLayoutHelper::RebuiltLayout()
{
    // Without content nothing is rebuilt and the count stays put.
    engine::RectTransform* root = content.TryGet();
    if (root == nullptr)
        return;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    ++_rebuildCount;
}

}
