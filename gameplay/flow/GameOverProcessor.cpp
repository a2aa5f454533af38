/*
 * Settles a run once it has stopped: updates the best score and its marker, works out the coin and
 * diamond amounts, credits the coins and raises OnCoinsThrown when their throw has landed. Restart
 * prepares a run by clearing the totals and loading the stored record, which Emit later compares
 * with the new score. In between, bus events add up the air-time reward and the battery count
 * while the component is enabled. A finish takes a separate path that resets the record and pays
 * nothing here.
 */
#include "gameplay/flow/GameOverProcessor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/async/DestroyCancellation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsQueries.h"
#include "events/AirTimeEndedEvent.h"
#include "events/BatteryCollectedEvent.h"
#include "events/EventBus.h"
#include "foundation/storage/LocalStorage.h"
#include "foundation/toolkit/Extensions.h"
#include "gameplay/flow/BestScoreLine.h"
#include "gameplay/flow/IIncomeBooster.h"
#include "gameplay/flow/ILevelProgressRecorder.h"
#include "services/AudioExtension.h"
#include "services/RatePrompt.h"

namespace snowsling
{

namespace
{

/// The hit point of a ray straight down from 2 units above `point` (default layers, no length
/// limit), or `point` itself over nothing.
engine::Vector3 GroundPointBelow(const engine::Vector3& point)
{
    // Starting above the point lets one that lies slightly under the surface still find the
    // ground.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(point + engine::Vector3::up * 2.0f, engine::Vector3::down, hit))
        return hit.point;
    return point;
}

void MoveMarker(engine::Transform* marker, const engine::Vector3& position)
{
    // Without a marker the call does nothing, so a flag that was never set needs no check in Emit.
    if (marker == nullptr)
        return;
    // Switched off and on again so that its appearance replays.
    marker->gameObject().SetActive(false);
    marker->SetPosition(position);
    marker->gameObject().SetActive(true);
}

}

void GameOverProcessor::Construct(ILevelProgressRecorder* levelProgressService)
{
    _levelProgressService = levelProgressService;
}

void GameOverProcessor::InitMagicBooster(IIncomeBooster* booster)
{
    _booster = booster;
}

void GameOverProcessor::SetFlags(engine::Transform* flag, engine::Transform* bestScoreFlag)
{
    _flag = engine::Ref<engine::Transform>(flag);
    _bestScoreFlag = engine::Ref<engine::Transform>(bestScoreFlag);
}

void GameOverProcessor::SetBestScoreLineComponent(BestScoreLine* line)
{
    _bestScoreLine = engine::Ref<BestScoreLine>(line);
}

void GameOverProcessor::SetCoins(std::shared_ptr<Currency> coins)
{
    _coins = std::move(coins);
}

void GameOverProcessor::SetBestScoreSound(std::shared_ptr<AudioClipAsset> sound)
{
    _bestScoreSound = std::move(sound);
}

void GameOverProcessor::OnEnable()
{
    EventBus<>::Register(Bind<&GameOverProcessor::OnAirtimeEnded>(this));
    EventBus<>::Register<BatteryCollectedEvent>(Bind<&GameOverProcessor::OnBatteryCollected>(this));
}

void GameOverProcessor::OnDisable()
{
    // Must mirror the registrations in OnEnable, binding the same methods, or the bus would keep
    // calling a disabled component.
    EventBus<>::Deregister(Bind<&GameOverProcessor::OnAirtimeEnded>(this));
    EventBus<>::Deregister<BatteryCollectedEvent>(Bind<&GameOverProcessor::OnBatteryCollected>(this));
}

void GameOverProcessor::OnAirtimeEnded(const AirTimeEndedEvent& event)
{
    // A run can end several air times; their rewards add up until Restart clears them.
    _airTimeReward += event.reward;
}

void GameOverProcessor::OnBatteryCollected()
{
    ++BatteriesCollected;
}

void GameOverProcessor::Restart()
{
    _airTimeReward = 0;
    BatteriesCollected = 0;
    // A flag within 0.1 of the world origin counts as not yet placed and takes the stored
    // position. One that Emit has already moved elsewhere keeps its place.
    if (engine::Transform* bestScoreFlag = _bestScoreFlag.TryGet();
        bestScoreFlag != nullptr && bestScoreFlag->position().magnitude() < 0.1f)
    {
        const engine::Vector3 stored = LocalStorage::GetVector3(BEST_SCORE_POSITION_KEY);
        bestScoreFlag->SetPosition(stored);
        SetBestScoreLine(stored);
    }
    if (engine::Transform* flag = _flag.TryGet())
        flag->gameObject().SetActive(false);
    // Emit compares against this cached value, so it has to be loaded before the run is settled.
    _bestScore = LocalStorage::GetFloat(BEST_SCORE_KEY, 0.0f);
    OnBestScoreUpdated(_bestScore);
}

void GameOverProcessor::SetBestScoreLine(const engine::Vector3& position)
{
    if (BestScoreLine* line = _bestScoreLine.TryGet())
        line->UpdateLine(position);
}

void GameOverProcessor::Emit(const engine::Vector3& position, float score, const engine::Vector3& direction,
                             bool finish, int levelIndex)
{
    // A finished run leaves before any marker, coin or diamond work, so OnCoinsThrown is not
    // raised for it.
    if (finish)
    {
        EmitFinish();
        return;
    }

    // Strictly greater: a run that only equals the record moves the ordinary flag and leaves the
    // stored best untouched.
    const bool newBest = score > _bestScore;
    engine::Transform* marker = _flag.TryGet();
    if (newBest)
    {
        if (marker != nullptr)
            marker->gameObject().SetActive(false);
        _bestScore = score;
        LocalStorage::SetFloat(BEST_SCORE_KEY, score);
        OnBestScoreUpdated(score);
        if (_bestScoreSound)
            AudioExtension::Play(_bestScoreSound.get());
        if (_levelProgressService != nullptr)
            _levelProgressService->SetBestScore(score);
        if (score >= kReviewScore)
            RequestReview(levelIndex);
        // From here the record flag is the one to move; the ordinary flag was hidden above, so one
        // stop doesn't show both.
        marker = _bestScoreFlag.TryGet();
    }

    // One unit aside on x and one `direction` ahead, then sunk 0.15 into the ground. For position
    // (0, 5, 10) and direction (0, 0, 1) the ray starts at (1, 7, 11); ground at y = 0 gives (1,
    // -0.15, 11).
    const engine::Vector3 markerPosition =
        GroundPointBelow(position + direction + engine::Vector3(1.0f, 0.0f, 0.0f)) -
        engine::Vector3::up * 0.15f;
    if (newBest)
    {
        LocalStorage::SetVector3(BEST_SCORE_POSITION_KEY, markerPosition);
        SetBestScoreLine(markerPosition);
    }
    MoveMarker(marker, markerPosition);

    const engine::Vector3 spawnPoint = GroundPointBelow(position + direction * 3.0f);
    const std::shared_ptr<SoftUpgradePrefsInt> incomeTrack = UpgradesManager::Income();
    // Without an income track the growth is computed for value 1.
    const float incomeMultiplier = Extensions::CalculateCubicGrowth(incomeTrack ? incomeTrack->Value() : 1);
    // Multiplied in double to keep precision before rounding. With booster 2, income 1.5 and score
    // 120.4 the product is about 361.2, so 361 coins; a score of 0 still pays 1 through the lower
    // bound.
    const double rawCoins = static_cast<double>(BoosterMultiplier()) * static_cast<double>(incomeMultiplier) *
                            static_cast<double>(score);
    const int coins = std::max(1, engine::Mathf::SaturatingToInt(engine::Mathf::Round(rawCoins)));
    // One diamond per 100 units of score, at least 1: a score of 340 gives 3, and 40 rounds to 0
    // and is raised to 1.
    const int diamonds = std::max(1, engine::Mathf::SaturatingToInt(engine::Mathf::Round(score / 100.0f)));

    GameOverInfo info;
    info.SpawnPoint = spawnPoint;
    info.CoinsCount = coins;
    info.DiamondsCount = diamonds;
    info.Score = engine::Mathf::SaturatingToInt(engine::Mathf::Round(score));
    info.Multiplier = incomeMultiplier;
    info.MagicMultiplier = _booster != nullptr ? _booster->IncomeMultiplier() : 1.0f;

    Currency* currency = Coins();
    if (currency == nullptr)
    {
        // Nothing to credit or throw; the game-over windows still get the run.
        engine::Debug::LogError("GameOverProcessor: no coins currency, the run's coins are not credited");
        info.AirTimeReward = static_cast<float>(_airTimeReward);
        info.MagicBoosted = BoosterActive();
        info.BatteriesCollected = BatteriesCollected;
        OnCoinsThrown(info);
        return;
    }
    // Credited silently before the throw: the balance is stored at once, and the counters show
    // it when the coins arrive.
    currency->AddValue(std::max(coins, 0), true);
    // Credited apart from the run's coins, matching the info, whose CoinsCount leaves this reward
    // out.
    currency->AddValue(_airTimeReward, true);
    // Not awaited: Emit returns while the coins are still in flight. The routine therefore takes
    // the currency and the info by value, since Emit's locals are gone when it resumes.
    ThrowCoins(_coins, info).Forget();
}

engine::Task<> GameOverProcessor::ThrowCoins(std::shared_ptr<Currency> coins, GameOverInfo info)
{
    // Cancelled with this component: the await then ends the routine before `this` is read.
    co_await coins->EmitAsync(info.SpawnPoint, info.CoinsCount, engine::Vector3::up,
                              engine::GetCancellationTokenOnDestroy(*this));
    // Read after the await, so the listeners get these values as they stand when the throw lands,
    // not when the run stopped.
    info.AirTimeReward = static_cast<float>(_airTimeReward);
    info.MagicBoosted = BoosterActive();
    info.BatteriesCollected = BatteriesCollected;
    OnCoinsThrown(info);
}

void GameOverProcessor::EmitFinish()
{
    // The record restarts at 1 rather than 0, so the next run must score above 1 to set a new
    // best. The zero position stored below goes with it.
    _bestScore = 1.0f;
    LocalStorage::SetFloat(BEST_SCORE_KEY, 1.0f);
    OnBestScoreUpdated(1.0f);
    LocalStorage::SetVector3(BEST_SCORE_POSITION_KEY, engine::Vector3::zero);
    if (_levelProgressService != nullptr)
        _levelProgressService->Finish();
}

// Asks for a rating at most twice, the flags being kept in local storage. If the first prompt came
// on level 3, another record there shows nothing, one on level 4 shows the second prompt, and
// later ones are ignored.
void GameOverProcessor::RequestReview(int levelIndex)
{
    const bool firstShown = LocalStorage::GetBool(FIRST_REVIEW_KEY, false);
    const int firstLevel = LocalStorage::GetInt(FIRST_REVIEW_LEVEL_KEY, -1);
    const bool secondShown = LocalStorage::GetBool(SECORD_REVIEW_KEY, false);
    if (!firstShown)
    {
        RatePrompt::Show();
        LocalStorage::SetBool(FIRST_REVIEW_KEY, true);
        LocalStorage::SetInt(FIRST_REVIEW_LEVEL_KEY, levelIndex);
    }
    else if (levelIndex != firstLevel && !secondShown)
    {
        RatePrompt::Show();
        LocalStorage::SetBool(SECORD_REVIEW_KEY, true);
    }
}

Currency* GameOverProcessor::Coins()
{
    // Looked up on first use unless SetCoins supplied one. While the lookup leaves it empty, the
    // next call tries again.
    if (!_coins)
        CurrencyManager::TryGet("_coins", _coins);
    return _coins.get();
}

bool GameOverProcessor::BoosterActive() const
{
    return _booster != nullptr && _booster->IsActive();
}

float GameOverProcessor::BoosterMultiplier() const
{
    // An inactive or absent booster leaves the payout unchanged, whereas the info's
    // MagicMultiplier carries the booster's figure even while it is inactive.
    return BoosterActive() ? _booster->IncomeMultiplier() : 1.0f;
}

}
