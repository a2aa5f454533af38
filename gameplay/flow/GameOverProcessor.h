#pragma once

#include <memory>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/di/InjectMethods.h"
#include "engine/di/Injectable.h"
#include "engine/math/Vector3.h"
#include "gameplay/flow/GameOverInfo.h"
#include "gameplay/flow/IIncomeBooster.h"
#include "gameplay/flow/ILevelProgressRecorder.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

class AudioClipAsset;
class BestScoreLine;
class Currency;
struct AirTimeEndedEvent;

/// Settles a run that ended: keeps the level's best distance and marks it with a flag and a
/// line, marks where the run ended, credits the coins for the distance and the air time, throws
/// them out of the world as a fountain and, once the throw has landed, hands the game-over
/// windows a GameOverInfo (through the game manager). On a finish it pays nothing and resets the
/// best distance for the next level.
class GameOverProcessor : public engine::Behaviour, public engine::Injectable<GameOverProcessor>
{
public:
    static constexpr std::string_view BEST_SCORE_POSITION_KEY = "best_score_position";
    static constexpr std::string_view BEST_SCORE_KEY = "best_score";
    static constexpr std::string_view FIRST_REVIEW_KEY = "first_review";
    static constexpr std::string_view FIRST_REVIEW_LEVEL_KEY = "first_review_level";
    static constexpr std::string_view SECORD_REVIEW_KEY = "second_review";
    /// A new best of at least this many metres may ask for a rating.
    static constexpr float kReviewScore = 1000.0f;

    static constexpr auto InjectMethods()
    {
        return engine::Methods(&GameOverProcessor::Construct, &GameOverProcessor::InitMagicBooster);
    }
    /// `levelProgressService` may be null (nothing is told of new bests and finishes).
    void Construct(ILevelProgressRecorder* levelProgressService);
    /// The income booster; null counts as inactive with multiplier 1.
    void InitMagicBooster(IIncomeBooster* booster);

    /// A new run: clears the air-time reward and the batteries, puts the best-score flag where
    /// it was stored when it was never placed in this process, hides the run's flag and
    /// announces the stored best through OnBestScoreUpdated.
    void Restart();
    /// Settles the run. `position`: where the vehicle is; `direction`: the camera's forward
    /// direction; `levelIndex`: the overall level index.
    void Emit(const engine::Vector3& position, float score, const engine::Vector3& direction, bool finish,
              int levelIndex);
    /// Redraws the best-score line at `position`.
    void SetBestScoreLine(const engine::Vector3& position);

    // What the scene sets up.
    void SetFlags(engine::Transform* flag, engine::Transform* bestScoreFlag);
    void SetBestScoreLineComponent(BestScoreLine* line);
    /// The coins currency; without one the "_coins" currency of the registry is used.
    void SetCoins(std::shared_ptr<Currency> coins);
    void SetBestScoreSound(std::shared_ptr<AudioClipAsset> sound);

    float BestScore() const { return _bestScore; }
    int AirTimeReward() const { return _airTimeReward; }

    /// Batteries picked up since the last Restart.
    int BatteriesCollected = 0;

    /// The coin throw of a settled run has landed (never after a finish, never when the
    /// component went away first).
    engine::Signal<GameOverInfo> OnCoinsThrown;
    /// The best distance as it now stands: the stored one at each Restart, a new best, or 1 at
    /// a finish.
    engine::Signal<float> OnBestScoreUpdated;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitFinish();
    void RequestReview(int levelIndex);
    void OnAirtimeEnded(const AirTimeEndedEvent& event);
    void OnBatteryCollected();
    Currency* Coins();
    bool BoosterActive() const;
    float BoosterMultiplier() const;
    engine::Task<> ThrowCoins(std::shared_ptr<Currency> coins, GameOverInfo info);

    float _bestScore = 0.0f;
    int _airTimeReward = 0;
    engine::Ref<engine::Transform> _flag;
    engine::Ref<engine::Transform> _bestScoreFlag;
    engine::Ref<BestScoreLine> _bestScoreLine;
    std::shared_ptr<Currency> _coins;
    std::shared_ptr<AudioClipAsset> _bestScoreSound;
    ILevelProgressRecorder* _levelProgressService = nullptr;
    IIncomeBooster* _booster = nullptr;
};

}
