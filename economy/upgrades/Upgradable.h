#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "services/AudioClipAsset.h"
#include "services/AudioExtension.h"
#include "services/HapticFeedback.h"

namespace snowsling
{

/// An object whose upgrade level shows as one of its tiers: the direct children of
/// `_upgradesHolder`, tier 0 first, each carrying a T (UpgradeInfo or a subclass).
///
/// SetLevel clamps the level to the tiers present. The first call, a fall or an immediate set
/// shows the tier at once without reveal effects; a rise otherwise announces a level-up
/// (OnLevelUped, OnLevelUp, the begin sound) and leaves the tier hidden until the level-up
/// presentation shows it (UpgradeInfo::SetActive(true, true)). Every application of a tier runs
/// LevelUpFX, whose first call only clears the first-call flag. Game thread only.
template <class T>
class Upgradable : public engine::Behaviour
{
    static_assert(std::is_base_of_v<UpgradeInfo, T>, "the tiers of an Upgradable are UpgradeInfo components");

public:
    void SetLevel(int level) { SetLevel(level, false); }
    void SetLevel(int level, bool immediately)
    {
        engine::Transform* holder = _upgradesHolder.TryGet();
        if (holder == nullptr || holder->childCount() == 0)
        {
            engine::Debug::LogError("[Upgradable] " + gameObject().name() + " has no tiers to show");
            return;
        }
        Upgrades();
        level = std::clamp(level, 0, holder->childCount() - 1);
        const int prev = _level;
        bool changed = level != prev;
        if (level < prev || prev == -1)
        {
            DisableAllUpgrades();
            changed = true;
        }
        if (changed)
        {
            T* prevTier = prev >= 0 ? TierAt(prev) : nullptr;
            _level = level;
            T* tier = TierAt(level);
            CurrentUpdate = engine::Ref<T>(tier);
            if (tier == nullptr)
            {
                engine::Debug::LogError("[Upgradable] " + gameObject().name() + ": tier " +
                                        std::to_string(level) + " has no upgrade info");
                return;
            }
            if (prevTier != nullptr)
                tier->SetPrevUpgrade(prevTier);
            if (_first || level < prev || immediately)
                tier->SetActive(true, false);
            else if (level > 0)
            {
                if (prev >= 0 && level - prev >= 2)
                    tier->SetSkippedUpgrades(AllTiers(), prev + 1, level);
                OnLevelUped.Invoke(*tier);
                OnLevelUp(*tier);
                AudioExtension::Play(_levelUpBeginSound.get());
            }
        }
        if (T* tier = TierAt(_level))
            OnLevelSet(*tier);
    }

    /// -1 until first set.
    int Level() const { return _level; }
    /// Every T below the holder, inactive ones included, gathered on first use.
    const std::vector<engine::Ref<T>>& Upgrades()
    {
        if (!_gathered)
            Gather();
        return _upgrades;
    }

    /// (tier) a level-up was announced.
    engine::Signal<T&> OnLevelUped;

    /// The tier last set (null before the first SetLevel).
    engine::Ref<T> CurrentUpdate;

    engine::Ref<engine::Transform> _upgradesHolder;
    engine::Ref<engine::ParticleSystem> _levelUpParticles;
    float _bounceDelay = 0.0f;
    float _particleDelay = 0.0f;
    std::shared_ptr<AudioClipAsset> _levelUpBeginSound;
    std::shared_ptr<AudioClipAsset> _levelUpSound;

protected:
    /// Runs on every application of a tier (its OnApplied): the first call only clears the
    /// first-call flag; later calls run the punch, the particles and the sound.
    virtual void LevelUpFX(T& tier)
    {
        if (_first)
        {
            _first = false;
            return;
        }
        OnLevelUpFX(tier);
        PlayParticlesFX();
        PlaySoundFX();
    }
    /// Punches the scale of the object's parent node by 0.1 over 0.25 s after `_bounceDelay`.
    virtual void OnLevelUpFX(T& /*tier*/)
    {
        engine::Transform* parent = transform().parent();
        engine::Transform& target = parent != nullptr ? *parent : transform();
        engine::Tween::PunchScale(target, engine::Vector3(0.1f, 0.1f, 0.1f), 0.25f, 10, 1.0f)
            .SetDelay(_bounceDelay);
    }
    virtual void PlayParticlesFX()
    {
        if (!_levelUpParticles)
            return;
        const engine::Ref<engine::ParticleSystem> particles = _levelUpParticles;
        engine::Tween::DelayedCall(_particleDelay, engine::TweenTime::Scaled, [particles] {
            if (engine::ParticleSystem* live = particles.TryGet())
                live->Play();
        });
    }
    virtual void PlaySoundFX()
    {
        HapticFeedback::Medium();
        AudioExtension::Play(_levelUpSound.get());
    }
    virtual void DisableAllUpgrades()
    {
        for (const engine::Ref<T>& tier : Upgrades())
            if (T* live = tier.TryGet())
                live->SetActive(false, true);
    }
    virtual void OnLevelUp(T& /*tier*/) {}
    virtual void OnLevelSet(T& /*tier*/) {}

    int _level = -1;
    bool _first = true;

private:
    void Gather()
    {
        _gathered = true;
        engine::Transform* holder = _upgradesHolder.TryGet();
        if (holder == nullptr)
            return;
        for (T* tier : holder->gameObject().template GetComponentsInChildren<T>(true))
        {
            _upgrades.emplace_back(tier);
            const engine::Ref<Upgradable> self(this);
            const engine::Ref<T> applied(tier);
            _applied.push_back(tier->OnApplied.Connect([self, applied](bool) {
                Upgradable* owner = self.TryGet();
                T* live = applied.TryGet();
                if (owner != nullptr && live != nullptr)
                    owner->LevelUpFX(*live);
            }));
        }
    }

    /// The T on the holder's child at `index`, or null.
    T* TierAt(int index) const
    {
        engine::Transform* holder = _upgradesHolder.TryGet();
        if (holder == nullptr || index < 0 || index >= holder->childCount())
            return nullptr;
        return holder->GetChild(index)->gameObject().template GetComponent<T>();
    }

    /// Tiers by index, as TierAt maps them. Not `_upgrades`: that depth-first list also holds
    /// a T on the holder or inside a tier, which would shift the skipped range.
    std::vector<UpgradeInfo*> AllTiers() const
    {
        std::vector<UpgradeInfo*> all;
        engine::Transform* holder = _upgradesHolder.TryGet();
        const int count = holder != nullptr ? holder->childCount() : 0;
        for (int i = 0; i < count; ++i)
            all.push_back(TierAt(i));
        return all;
    }

    std::vector<engine::Ref<T>> _upgrades;
    std::vector<engine::Connection> _applied;
    bool _gathered = false;
};

}
