/*
 * Plays a growing, fading wave on one object as a coroutine that advances frame by frame.
 * PlayAnimation raises the counter `_wave` and hands its value to a new routine; a routine
 * compares its number with the counter on each step and leaves when they differ, so the newest
 * wave alone goes on writing scale and alpha. Awake also puts the component in a shared slot,
 * which Instance reads.
 */
#include "ui/widgets/WaweAnimation.h"

#include <algorithm>

#include "engine/async/Async.h"
#include "engine/async/DestroyCancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"

namespace snowsling
{
namespace
{

engine::ProcessState<engine::Ref<WaweAnimation>> g_instance;

void SetScale(engine::GameObject& wave, engine::Vector2 scale)
{
    const float z = wave.transform().localScale().z;
    wave.transform().SetLocalScale(engine::Vector3(scale.x, scale.y, z));
}

void SetAlpha(engine::GameObject& wave, float alpha)
{
    // Without a canvas group the wave still grows but does not fade.
    if (auto* group = wave.GetComponent<engine::CanvasGroup>())
        group->SetAlpha(alpha);
}

}

struct WaweRoutine
{
    static engine::Task<> Run(engine::Ref<WaweAnimation> owner, engine::Ref<engine::GameObject> wave,
                              int number, engine::CancellationToken token)
    {
        const WaweAnimation& settings = *owner;
        // Copied once, so edits to these settings during a wave count from the next one.
        const float duration = settings._duration;
        const float fadeDelay = settings._delayBeforeFade;
        const engine::Vector2 start = settings._defaultScale;
        const engine::Vector2 end = settings._defaultScale * settings._scale;
        wave->SetActive(true);
        SetAlpha(*wave, 1.0f);

        float elapsed = 0.0f;
        for (;;)
        {
            engine::GameObject* object = wave.TryGet();
            const WaweAnimation* self = owner.TryGet();
            // An overtaken routine leaves without hiding or resetting the object, because the
            // newer wave is using it.
            if (object == nullptr || self == nullptr || self->_wave != number)
                co_return;
            elapsed += engine::Time::deltaTime();
            if (elapsed >= duration)
                break;
            const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
            SetScale(*object, engine::Vector2::Lerp(start, end, t));
            if (elapsed >= fadeDelay)
            {
                // With the default settings, 0.25 s in: t is 0.625 and the scale about 1.69; faded
                // is (0.25 − 0.1) / 0.3 = 0.5, so alpha is 0.5.
                const float fadeLength = duration - fadeDelay;
                const float faded = fadeLength > 0.0f ? (elapsed - fadeDelay) / fadeLength : 1.0f;
                SetAlpha(*object, std::clamp(1.0f - faded, 0.0f, 1.0f));
            }
            co_await engine::Async::NextFrame(token);
        }

        engine::GameObject& object = *wave;
        SetScale(object, end);
        SetAlpha(object, 0.0f);
        // Hidden before the reset, so the full-alpha ring at scale 1 is not seen.
        object.SetActive(false);
        SetScale(object, engine::Vector2(1.0f, 1.0f));
        SetAlpha(object, 1.0f);
    }
};

WaweAnimation* WaweAnimation::Instance()
{
    return g_instance->TryGet();
}

void WaweAnimation::Awake()
{
    *g_instance = engine::Ref<WaweAnimation>(this);
}

void WaweAnimation::PlayAnimation()
{
    if (_waweObject.TryGet() == nullptr)
        return;
    ++_wave;
    WaweRoutine::Run(engine::Ref<WaweAnimation>(this), _waweObject, _wave,
                     engine::GetCancellationTokenOnDestroy(*this))
        .Forget();
}

}
