/*
 * Turns an earned amount into visible items and leads them to the balance display. A world
 * emission converts the amount to an item count, builds the fountain when needed and awaits its
 * stream; Collect later sends that pile off and holds the balance update back until items arrive.
 * The interface burst takes pooled icons in batches as its schedule falls due. Scene objects are
 * held by weak handles and looked up again after a wait, and delayed callbacks hold the currency
 * weakly too, so neither side keeps the other alive.
 */
#include "economy/currencies/Currency.h"

#include <algorithm>
#include <cmath>

#include "economy/currencies/ICurrencyFountain.h"
#include "engine/assets/Resources.h"
#include "engine/async/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/toolkit/ImagePoolable.h"
#include "services/AudioClipAsset.h"
#include "services/AudioExtension.h"
#include "services/HapticFeedback.h"

namespace snowsling
{

namespace
{

constexpr int kPoolCapacity = 200;
constexpr int kPoolMaxSize = 10000;
// Applied to either side of the pivot: a rect 160 wide gives start offsets from -10 to 10.
constexpr float kSpreadShare = 0.0625f;
constexpr float kMaxTilt = 45.0f;
constexpr float kMinReach = 0.25f;
constexpr float kMaxReach = 0.75f;
constexpr float kGrowDuration = 1.0f;
constexpr float kMoveDuration = 0.5f;
constexpr float kMinDirectionLength = 1e-5f;

}

// In force until ReadAsset reads an authored curve: 1 item at ratio 0, 50 items at ratio 100.
Currency::Currency()
    : _diminishingCurve(
          std::vector<engine::Keyframe>{engine::Keyframe(0.0f, 1.0f), engine::Keyframe(100.0f, 50.0f)})
{
}

// Defined here because the header only forward-declares ObjectPool, and destroying the unique_ptr
// needs the complete type.
Currency::~Currency() = default;

engine::RectTransform* Currency::IconRect() const
{
    // Walks from the newest entry back, so with A and B registered and B destroyed, A becomes the
    // target again.
    for (auto it = _iconRects.rbegin(); it != _iconRects.rend(); ++it)
        if (engine::RectTransform* rect = it->TryGet())
            return rect;
    return nullptr;
}

void Currency::SetIconRect(engine::RectTransform& rect)
{
    // Removing first keeps a rectangle in the list once: setting A again on the list A, B leaves
    // B, A.
    UnsetIconRect(rect);
    _iconRects.emplace_back(&rect);
}

void Currency::UnsetIconRect(engine::RectTransform& rect)
{
    // Destroyed entries go too: they can never be the target again.
    std::erase_if(_iconRects, [&rect](const engine::Ref<engine::RectTransform>& entry) {
        engine::RectTransform* live = entry.TryGet();
        return live == nullptr || live == &rect;
    });
}

// With m_countToSpawn at 50, an amount of 5000 gives the ratio 100, where the default curve yields
// 50 items.
int Currency::GetCountToSpawn(int amount)
{
    if (amount < 1)
        return 0;
    // Checked before the division below, which has no meaningful ratio for a zero or negative
    // divisor.
    if (m_countToSpawn <= 0)
    {
        engine::Debug::LogWarning("[Currency] " + ID() + ": m_countToSpawn " +
                                  std::to_string(m_countToSpawn) + " is not positive; one item is shown");
        return 1;
    }
    // Divided as doubles, since integer division would turn 30 of 50 into 0 instead of 0.6.
    const double t = static_cast<double>(amount) / static_cast<double>(m_countToSpawn);
    const float value = _diminishingCurve.Evaluate(static_cast<float>(t));
    if (!std::isfinite(value))
        return 1;
    const float rounded = engine::Mathf::Round(value);
    // As a float this constant is 2147483648, one past the largest int, so values from there on
    // are capped before the cast could overflow.
    if (rounded >= 2147483647.0f)
        return 2147483647;
    // The lower bound matters where the curve rounds to 0 or below: a positive amount still shows
    // one item.
    return std::max(1, static_cast<int>(rounded));
}

engine::Task<> Currency::EmitAsync(engine::Vector3 position, int amount, engine::Vector3 up,
                                   engine::CancellationToken token)
{
    if (amount <= 0)
        co_return;
    // The frame keeps the asset alive while the stream runs.
    const std::shared_ptr<PrefsInt> keepAlive = shared_from_this();
    // GetCountToSpawn is virtual, so the minimum is applied again in case an override returns 0
    // for a positive amount.
    const int items = std::max(1, GetCountToSpawn(amount));
    if (!_fountain && !_fountainTemplate.empty())
    {
        if (engine::GameObject* fountain = engine::Instantiate(_fountainTemplate))
        {
            engine::SceneManager::DontDestroyOnLoad(*fountain);
            _fountain = engine::Ref<engine::GameObject>(fountain);
        }
    }
    // Null when there is no template, when the copy could not be made, or when its object lacks
    // the component; the emission then ends at once.
    ICurrencyFountain* fountain = Fountain();
    if (fountain == nullptr)
        co_return;
    co_await fountain->EmitStreamAsync(items, position, up, std::move(token));
}

engine::Task<std::vector<engine::Ref<ImagePoolable>>> Currency::EmitAsync(engine::RectTransform& rect,
                                                                          int count, float intervalPerItem,
                                                                          float maxTotalDuration,
                                                                          engine::CancellationToken token)
{
    const std::shared_ptr<PrefsInt> keepAlive = shared_from_this();
    // Sized up front so that slot i belongs to icon i, and a slot that is not reached stays an
    // empty handle.
    std::vector<engine::Ref<ImagePoolable>> icons(static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0)
        co_return icons;
    // Ten icons at 0.1 s each would take 1 s; with a maximum of 0.5 s the whole burst is squeezed
    // into 0.5 s.
    const float duration =
        count < 2 ? 0.0f : std::min(intervalPerItem * static_cast<float>(count), maxTotalDuration);
    // Also catches a zero or negative interval or maximum, which keeps the division by duration
    // below valid. This path spawns without looking at the token.
    if (duration <= 0.0f)
    {
        SpawnBatch(rect, icons, 0, count);
        co_return icons;
    }
    // The rectangle may be destroyed during a frame wait, so the loop asks this handle each time
    // and does not touch `rect` again.
    const engine::Ref<engine::RectTransform> target(&rect);
    const double start = engine::Time::unscaledTimeAsDouble();
    int spawned = 0;
    // The frame waits carry no token: a cancelled burst still returns what it spawned.
    while (spawned < count && !token.IsCancellationRequested())
    {
        engine::RectTransform* live = target.TryGet();
        if (live == nullptr)
            break;
        const double progress =
            std::clamp((engine::Time::unscaledTimeAsDouble() - start) / duration, 0.0, 1.0);
        // For 10 icons over 0.5 s, 0.12 s gives progress 0.24 and 2 icons due. A long frame makes
        // several due in one batch. At full progress the count is taken as it is, so rounding
        // cannot hold the last icon back.
        const int due = progress >= 1.0 ? count : static_cast<int>(std::floor(progress * count));
        if (due > spawned)
        {
            SpawnBatch(*live, icons, spawned, due);
            spawned = due;
        }
        // Skipped after the final batch, so the result is returned in the same frame.
        if (spawned < count)
            co_await engine::Async::NextFrame();
    }
    co_return icons;
}

float Currency::Collect(bool updateCounters)
{
    ICurrencyFountain* fountain = Fountain();
    if (fountain == nullptr)
    {
        if (updateCounters)
            Update();
        return 0.0f;
    }
    const float duration = fountain->Collect();
    if (!updateCounters)
        return duration;
    // Two triggers are armed, the first arrival report and a timer for the full flight. Those left
    // from an earlier flight are dropped first, so that they cannot update the counter in the
    // middle of this one.
    if (duration > 0.0f)
    {
        // The callbacks may run after the currency is gone; the weak pointer makes them do nothing
        // then, and does not prolong its life.
        std::weak_ptr<PrefsInt> weak = weak_from_this();
        _fountainReport.Disconnect();
        _fountainReport = fountain->ItemsCollected.Connect([weak](int) {
            if (auto self = weak.lock())
                static_cast<Currency&>(*self).UpdateOnCollected();
        });
        _collectUpdateTween.Kill();
        _collectUpdateTween = engine::Tween::DelayedCall(duration, engine::TweenTime::Scaled, [weak] {
            if (auto self = weak.lock())
                static_cast<Currency&>(*self).UpdateOnCollected();
        });
        return duration;
    }
    Update();
    return duration;
}

engine::GameObject* Currency::FountainObject() const
{
    return _fountain.TryGet();
}

void Currency::OnSessionStart()
{
    // The spend effect that a set icon template and _spendAnimation create joins with its own step.
}

// The component is looked up on each call instead of being cached, because a stored pointer would
// dangle once the object is destroyed.
ICurrencyFountain* Currency::Fountain() const
{
    engine::GameObject* object = _fountain.TryGet();
    return object != nullptr ? object->GetComponent<ICurrencyFountain>() : nullptr;
}

// Whichever trigger comes first cancels both, so one flight updates the shown balance once.
void Currency::UpdateOnCollected()
{
    _fountainReport.Disconnect();
    _collectUpdateTween.Kill();
    Update();
}

// Fills the slots from `from` up to but not including `to`; the caller keeps both within the size
// of `icons`.
void Currency::SpawnBatch(engine::RectTransform& rect, std::vector<engine::Ref<ImagePoolable>>& icons,
                          int from, int to)
{
    // Comes before the template check, so a burst without icons still sounds and pulses with each
    // batch.
    AudioExtension::Play(SpawnSound.get());
    HapticFeedback::Light();
    if (_iconTemplate.empty())
        return;
    for (int i = from; i < to; ++i)
    {
        ImagePoolable* icon = GetFromPoolUI(rect);
        // No icon could be made, so the rest of the batch is given up and its slots stay empty.
        if (icon == nullptr)
            return;
        SetUpIcon(*icon, rect);
        icons[static_cast<std::size_t>(i)] = engine::Ref<ImagePoolable>(icon);
    }
}

engine::RectTransform* Currency::PoolHolderUI() const
{
    return _poolHolderUI.TryGet();
}

ImagePoolable* Currency::GetFromPoolUI(engine::RectTransform& rect)
{
    engine::RectTransform* holder = _poolHolderUI.TryGetAlive();
    if (holder == nullptr)
    {
        // First use, or the holder went with its canvas's scene: its pooled icons went with it.
        engine::GameObject& object = engine::GameObject::Create(_name + "_pool2D");
        holder = &engine::RectTransform::Of(object);
        // Stored before the pool is first used, because CreateUI reads it to find the parent for
        // its copies.
        _poolHolderUI = engine::Ref<engine::RectTransform>(holder);
        // The currency owns the pool, so a shared pointer in the pool's callback would form a
        // cycle and neither would be freed.
        std::weak_ptr<PrefsInt> weak = weak_from_this();
        engine::PoolCallbacks<engine::Ref<ImagePoolable>> callbacks;
        callbacks.create = [weak] {
            auto self = weak.lock();
            return self ? static_cast<Currency&>(*self).CreateUI() : engine::Ref<ImagePoolable>();
        };
        // Release only hides the icon; showing it again is left to SetUpIcon, which also resets
        // its place, turn and scale.
        callbacks.onRelease = [](engine::Ref<ImagePoolable>& icon) {
            if (ImagePoolable* live = icon.TryGet())
                live->gameObject().SetActive(false);
        };
        _poolUI = std::make_unique<engine::ObjectPool<engine::Ref<ImagePoolable>>>(
            std::move(callbacks), true, kPoolCapacity, kPoolMaxSize);
    }
    // Tested on every call, not only after creation: a holder that found no canvas stays at the
    // scene root, and a later burst tries again from its own rectangle.
    if (holder->transform().parent() == nullptr)
    {
        engine::Canvas* canvas =
            rect.transform().root().gameObject().GetComponentInChildren<engine::Canvas>();
        if (canvas == nullptr)
            engine::Debug::LogWarning("[Currency] " + ID() + ": no canvas below the root of \"" +
                                      rect.name() + "\"; the icons stay outside the interface");
        else
        {
            holder->transform().SetParent(&canvas->transform(), false);
            holder->SetAnchoredPosition(engine::Vector2::zero);
            holder->transform().SetLocalPositionAndRotation(engine::Vector3::zero,
                                                            engine::Quaternion::identity);
            holder->transform().SetLocalScale(engine::Vector3::one);
        }
    }
    // Icons destroyed while pooled (by a scene unload, say) are dropped as they come up.
    for (;;)
    {
        const engine::Ref<ImagePoolable> icon = _poolUI->Get();
        // A handle with a null raw pointer means that CreateUI failed, and asking again would loop
        // without end. A non-null pointer to a destroyed icon only means a stale entry, so the
        // next one is taken.
        if (icon.TryGetAlive() != nullptr || icon.RawPointer() == nullptr)
            return icon.TryGetAlive();
    }
}

engine::Ref<ImagePoolable> Currency::CreateUI()
{
    engine::RectTransform* holder = _poolHolderUI.TryGet();
    engine::GameObject* copy =
        engine::Instantiate(_iconTemplate, holder != nullptr ? &holder->transform() : nullptr);
    if (copy == nullptr)
        return {};
    ImagePoolable* icon = copy->GetComponent<ImagePoolable>();
    if (icon == nullptr)
    {
        engine::Debug::LogError("[Currency] " + ID() + ": the icon template \"" + _iconTemplate +
                                "\" has no ImagePoolable on its root; no icon is shown");
        // Without this the unusable copy would stay under the holder; the empty handle then ends
        // the loop in GetFromPoolUI.
        engine::Object::Destroy(*copy);
        return {};
    }
    // The handler is stored in the icon's own signal, so it refers to both icon and currency
    // weakly and returns nothing to the pool if either is gone.
    const engine::Ref<ImagePoolable> handle(icon);
    std::weak_ptr<PrefsInt> weak = weak_from_this();
    icon->OnPooled
        .Connect([weak, handle] {
            auto self = weak.lock();
            if (self == nullptr || handle.TryGetAlive() == nullptr)
                return;
            auto& currency = static_cast<Currency&>(*self);
            if (currency._poolUI != nullptr)
                currency._poolUI->Release(handle);
        })
        .Release();
    return handle;
}

void Currency::SetUpIcon(ImagePoolable& icon, engine::RectTransform& rect)
{
    engine::GameObject& object = icon.gameObject();
    object.SetActive(true);
    engine::RectTransform& iconRect = engine::RectTransform::Of(object);
    const engine::Rect box = rect.rect();
    const engine::Vector2 spread(box.width * kSpreadShare, box.height * kSpreadShare);
    // The diagonal of a 300 by 400 rect is 500, so an icon travels between 125 and 375. Its start
    // lies at most 31.25 from the pivot, so at world scale 1 it crosses the centre and ends on the
    // far side.
    const float reach = std::sqrt(box.width * box.width + box.height * box.height);
    const engine::Vector3 centre = rect.position();
    const engine::Vector3 start = rect.TransformPoint(engine::Vector3(
        engine::Random::Range(-spread.x, spread.x), engine::Random::Range(-spread.y, spread.y), 0.0f));
    const engine::Vector3 toCentre = centre - start;
    // A start almost on the centre gives no usable direction to normalise; the icon then grows
    // where it is.
    const engine::Vector3 direction =
        toCentre.magnitude() > kMinDirectionLength ? toCentre.normalized() : engine::Vector3::zero;
    const float r = engine::Random::Range(kMinReach, kMaxReach);
    const engine::Vector3 end = start + direction * (r * reach);

    // A reused icon may still be flying from its last burst.
    engine::Tween::Kill(iconRect);
    iconRect.SetPosition(start);
    // Set, not added: a pooled icon would otherwise keep the turns of its earlier bursts.
    object.transform().SetLocalRotation(
        engine::Quaternion::Euler(0.0f, 0.0f, engine::Random::Range(-kMaxTilt, kMaxTilt)));
    object.transform().SetLocalScale(engine::Vector3::zero);

    // The tween callbacks run after this method has returned and may outlast the icon, so they
    // reach it through a weak handle and skip the write once it is destroyed.
    const engine::Ref<engine::RectTransform> target(&iconRect);
    engine::Tweener grow =
        engine::Tween::To<engine::Vector3>(
            [target] {
                engine::RectTransform* live = target.TryGet();
                return live != nullptr ? live->transform().localScale() : engine::Vector3::one;
            },
            [target](engine::Vector3 scale) {
                if (engine::RectTransform* live = target.TryGet())
                    live->transform().SetLocalScale(scale);
            },
            engine::Vector3::one, kGrowDuration)
            .SetEase(engine::Ease::OutBack);
    engine::Tweener move = engine::Tween::To<engine::Vector3>(
                               [target] {
                                   engine::RectTransform* live = target.TryGet();
                                   return live != nullptr ? live->position() : engine::Vector3::zero;
                               },
                               [target](engine::Vector3 position) {
                                   if (engine::RectTransform* live = target.TryGet())
                                       live->SetPosition(position);
                               },
                               end, kMoveDuration)
                               .SetEase(engine::Ease::OutSine);
    // Both parts start together: movement stops after 0.5 s while growth goes on to 1 s. The
    // target set here is what lets Tween::Kill above find this sequence when the icon is reused.
    engine::Tween::Sequence().Join(grow).Join(move).SetUpdate(true).SetTarget(iconRect);
}

void ReadAsset(const engine::JsonReader& reader, Currency& asset)
{
    // The cast selects the overload for PrefsInt; without it the call would resolve to this
    // function and recurse.
    ReadAsset(reader, static_cast<PrefsInt&>(asset));
    reader.Read("m_countToSpawn", asset.m_countToSpawn);
    reader.Read("_diminishingCurve", asset._diminishingCurve);
    reader.Read("SpawnSound", asset.SpawnSound);
    reader.Read("CollectSound", asset.CollectSound);
    reader.Read("PurchaseSound", asset.PurchaseSound);
    reader.Read("_iconTemplate", asset._iconTemplate);
    reader.Read("_fountainTemplate", asset._fountainTemplate);
    reader.Read("_spendAnimation", asset._spendAnimation);
}

}
