#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"
#include "foundation/storage/PrefsInt.h"
#include "services/analytics/VirtualCurrencyTransactionAnalyticsData.h"

namespace engine
{
class GameObject;
class JsonReader;
class RectTransform;
template <typename T>
class ObjectPool;
}

namespace snowsling
{

class AudioClipAsset;
class ICurrencyFountain;
class ImagePoolable;

/// One currency: a stored integer (its balance, stored under ID()) with its presentation: how an
/// amount of it is shown being earned, as a pile of coins thrown into the level or as a burst of
/// icons inside an interface element, and where on screen those icons fly to.
///
/// Reach currencies through CurrencyManager, never through Resources::Load: the registry loads
/// each asset as its own class, and a load under another class would make a second balance
/// object for the same stored key. Name() is the asset's file name ("Coins"), set by the registry.
///
/// Presentation seams: the coin pile is the component implementing ICurrencyFountain on the
/// object that the fountain template (`_fountainTemplate`, a name in engine::Templates) builds;
/// without a template the world emission completes at once and Collect updates the shown
/// balance at once. The interface burst takes its icons from a pool of copies of the icon
/// template (`_iconTemplate`, whose root carries an ImagePoolable); without one its schedule
/// still runs but spawns nothing.
///
/// Icon pool: made on the first burst that has an icon template, with its holder
/// "<Name()>_pool2D" (a RectTransform) at the scene root; whenever the holder has no parent it
/// moves under the first canvas below the root of the requesting rectangle. Capacity 200, at
/// most 10000 kept; an icon goes back (deactivated) when it calls ImagePoolable::Pool(). When
/// the holder is destroyed with its canvas's scene, the next burst makes a new holder and pool.
/// Game thread only.
class Currency : public PrefsInt, public IAnalyticsCurrency
{
public:
    Currency();
    ~Currency() override;

    /// The asset's name, as analytics and pickups use it ("Coins", "gems", "Diamonds").
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// The fly-to target: the icon rectangle registered last that still exists, or null.
    engine::RectTransform* IconRect() const;
    /// Moves `rect` to the end of the list (an earlier occurrence is removed first). A currency
    /// label calls it when it is enabled, so the label enabled last is the target.
    void SetIconRect(engine::RectTransform& rect);
    /// Removes `rect`; the label calls it when disabled.
    void UnsetIconRect(engine::RectTransform& rect);

    /// How many visual items represent `amount`: 0 below 1; else the diminishing curve at
    /// amount / m_countToSpawn, rounded half to even, at least 1 (a non-finite value gives 1).
    virtual int GetCountToSpawn(int amount);

    /// Throws a pile of max(1, GetCountToSpawn(amount)) coins from `position` along `up` into
    /// the level; ends when they rest (or when `token` is cancelled). Nothing for amount <= 0.
    /// The fountain is built on the first emission and kept across scene loads.
    engine::Task<> EmitAsync(engine::Vector3 position, int amount, engine::Vector3 up,
                             engine::CancellationToken token = {});
    /// A burst of `count` icons inside `rect`, spread over min(intervalPerItem x count,
    /// maxTotalDuration) seconds of unscaled time (all at once for fewer than 2 icons). Each
    /// batch plays SpawnSound and a light haptic pulse once. An icon starts at a random point
    /// of the middle sixteenth of `rect`, turned by up to 45 degrees and scaled to 0; on
    /// unscaled time it grows to 1 over 1 s (out-back) and moves by r x the rect's diagonal,
    /// r in [0.25, 0.75], along (centre - start) normalised over 0.5 s (out-sine), the centre
    /// being the rect's pivot in world space. The result has `count` entries;
    /// icons never spawned (cancellation, no icon template) are empty handles.
    engine::Task<std::vector<engine::Ref<ImagePoolable>>> EmitAsync(engine::RectTransform& rect, int count,
                                                                    float intervalPerItem,
                                                                    float maxTotalDuration,
                                                                    engine::CancellationToken token = {});
    /// Sends a resting coin pile to IconRect() and returns the flight time in seconds. With
    /// `updateCounters` the shown balance starts counting up when the first coins arrive, at
    /// the latest when the flight is over; without a pile it is updated at once and 0 returned.
    float Collect(bool updateCounters);

    std::string AnalyticsName() const override { return _name; }
    int AnalyticsBalance() override { return Value(); }

    /// The fountain's object while it exists (built by the first world emission), else null.
    engine::GameObject* FountainObject() const;
    /// The icon pool's holder while it exists (made by the first burst with icons), else null.
    engine::RectTransform* PoolHolderUI() const;

    // Authored fields (JSON names as given).
    int m_countToSpawn = 50;
    engine::AnimationCurve _diminishingCurve;
    std::shared_ptr<AudioClipAsset> SpawnSound;
    std::shared_ptr<AudioClipAsset> CollectSound;
    std::shared_ptr<AudioClipAsset> PurchaseSound;
    /// Template names in engine::Templates; empty for none.
    std::string _iconTemplate;
    std::string _fountainTemplate;
    bool _spendAnimation = false;

protected:
    void OnSessionStart() override;

private:
    ICurrencyFountain* Fountain() const;
    void UpdateOnCollected();
    void SpawnBatch(engine::RectTransform& rect, std::vector<engine::Ref<ImagePoolable>>& icons, int from,
                    int to);
    /// A live icon from the pool (made on first use, placed under a canvas), or null without a
    /// usable template.
    ImagePoolable* GetFromPoolUI(engine::RectTransform& rect);
    engine::Ref<ImagePoolable> CreateUI();
    void SetUpIcon(ImagePoolable& icon, engine::RectTransform& rect);

    std::string _name;
    engine::Ref<engine::GameObject> _fountain;
    engine::Tweener _collectUpdateTween;
    engine::Connection _fountainReport;
    std::vector<engine::Ref<engine::RectTransform>> _iconRects;
    std::unique_ptr<engine::ObjectPool<engine::Ref<ImagePoolable>>> _poolUI;
    engine::Ref<engine::RectTransform> _poolHolderUI;
};

/// Reads PrefsInt's fields, then "m_countToSpawn", "_diminishingCurve", "SpawnSound",
/// "CollectSound", "PurchaseSound" (sound asset paths), "_iconTemplate", "_fountainTemplate",
/// "_spendAnimation". The "class" field is the registry's (CurrencyManager).
void ReadAsset(const engine::JsonReader& reader, Currency& asset);

}
