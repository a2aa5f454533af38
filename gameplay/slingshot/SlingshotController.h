#pragma once

#include <memory>

#include "economy/currencies/TicketsFeatureConfig.h"
#include "economy/upgrades/Upgradable.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/di/InjectMethods.h"
#include "engine/di/Injectable.h"
#include "engine/math/Vector2.h"
#include "foundation/services/IAttemptTracker.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/slingshot/ISlingBooster.h"
#include "gameplay/slingshot/SlingshotUpgradeInfo.h"
#include "services/analytics/IGameplayVirtualCurrencyAnalyticsBatcher.h"

namespace engine
{
class AudioSource;
class Component;
class Transform;
}

namespace snowsling
{

class AudioClipAsset;
class Currency;
class ISlingshotBand;
class PlayerController;
class UpgradePrefsInt;
struct GameStateChangedEvent;

/// The launcher at the start of every level: two poles with an elastic band that the player
/// pulls back with the stick while the game is in Slingshot. Letting go launches the vehicle
/// (LaunchedEvent) with a force that grows with the slingshot and sled upgrade levels, times
/// an active sling booster. With the tickets feature active every launch but the player's very
/// first costs a ticket, and a launch without one is refused (LaunchedEvent {false}).
///
/// The injected collaborators' headers are included, not declared: the container names their
/// types where this header is included.
///
/// Set-up: the scene sets the tracks, the tickets, the band and the poles before the object
/// wakes (create it inactive): the tracks are subscribed and the force worked out when it wakes.
/// Every collaborator may be missing; see each setter. Game thread only.
class SlingshotController : public Upgradable<SlingshotUpgradeInfo>,
                            public engine::Injectable<SlingshotController>
{
public:
    /// Pull strength above which the pull vibrates.
    static constexpr float HAPTIC_THRESHOLD = 0.05f;
    /// A launch needs at least this much pull (world units) ...
    static constexpr float kMinLaunchPull = 0.4f;
    /// ... and at least this much game time since start-up.
    static constexpr float kMinLaunchTime = 0.25f;
    /// Seconds between two steps of the pull vibration while the stick is held.
    static constexpr float kVibrationInterval = 0.1f;
    static constexpr const char* kLaunchReason = "slingshot_launch";

    static constexpr auto InjectMethods()
    {
        return engine::Methods(&SlingshotController::Construct, &SlingshotController::InitMagicBooster);
    }
    /// Each may be null: without input nothing binds; without the tickets configuration the
    /// feature is off; without a batcher the spend is not batched; without a tracker the
    /// attempts read 0 (every launch is a first one).
    void Construct(InputManager* inputManager, TicketsFeatureConfig* ticketsFeatureConfig,
                   IGameplayVirtualCurrencyAnalyticsBatcher* analyticsBatcher,
                   IAttemptTracker* attemptTracker);
    /// The sling booster; null counts as inactive with multiplier 1.
    void InitMagicBooster(ISlingBooster* booster);

    /// Seats the vehicle for a new run and clears the launched flag: the vehicle's transform is
    /// detached, given unit scale, put under the seat (PlayerPosition) at local zero with no
    /// rotation.
    void Restart(PlayerController& playerController);
    /// The overall index of the current level, set at every level load.
    void SetLevelIndex(int index) { _levelIndex = index; }
    int LevelIndex() const { return _levelIndex; }

    /// Works out the launch force scale for slingshot level `level` and the sled track's level,
    /// then shows the tier of `level` (when the slingshot has tiers).
    void SetForce(int level, bool immediately);
    /// The stick moved (each component -1..1): sets the pull, unless launched.
    void Move(engine::Vector2 move);
    /// The stick was touched (true) or let go (false, which releases).
    void Press(bool pressed);
    /// Launches with the reversed pull, unless launched; the pull goes back to zero.
    void Release();
    /// Launches with `force` (the reversed pull, world units) when the gates let it through.
    void Launch(engine::Vector2 force);

    // What the scene sets before the object wakes.
    void SetTracks(std::shared_ptr<UpgradePrefsInt> slingshot, std::shared_ptr<UpgradePrefsInt> sled);
    /// The tickets; without them the tickets feature counts as off (logged once, at wake, when
    /// the feature is on).
    void SetTickets(std::shared_ptr<Currency> tickets);
    /// The band; it must be a component (the rope), held weakly.
    void SetRope(ISlingshotBand* band);
    void SetPoles(engine::Transform* leftFake, engine::Transform* rightFake, engine::Transform* left,
                  engine::Transform* right);
    /// Where the vehicle sits before launch; the slingshot's own transform unless set.
    void SetPlayerPosition(engine::Transform* seat);
    engine::Transform& PlayerPosition() const;
    void SetSounds(std::shared_ptr<AudioClipAsset> release, std::shared_ptr<AudioClipAsset> noPass);
    /// The looped stretching sound; its volume follows the pull.
    void SetLoopSource(engine::AudioSource* source);

    // Read by tests and the camera.
    float ForceMultiplier() const { return _forceMultiplier; }
    engine::Vector2 Direction() const { return _direction; }
    bool Launched() const { return _launched; }
    bool InputBound() const { return _inputBound; }

    // Tuning, editor values (see the README for the shipped ones).
    float _minDamping = 10.0f;
    float _maxDamping = 20.0f;
    float _fm = 1000.0f;
    float _ropeWidthMultiplier = 1.5f;
    /// Pull range: x sideways, y backwards, in world units.
    engine::Vector2 _range{1.0f, 1.0f};
    float _forceBase = 0.0f;
    float _forceGrowthValue = 0.0f;
    float _forceSimpleMultiplier = 1.0f;
    /// In-cycle growth factor, 0 to 1.
    float _forceSubstepMultiplier = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void LevelUpFX(SlingshotUpgradeInfo& upgradeInfo) override;
    void OnLevelUpFX(SlingshotUpgradeInfo& upgradeInfo) override;
    void OnLevelUp(SlingshotUpgradeInfo& upgradeInfo) override;

private:
    void SetState(const GameStateChangedEvent& event);
    void BindInput(bool bind);
    void OnSlingshotLevelUpdate(int level, bool immediately);
    void OnSledLevelUpdate(int level, bool immediately);
    void AnimatePoles();
    void VibrationStep();
    void StopContinuousVibration();
    bool TicketsActive() const;
    ISlingshotBand* Band() const;

    std::shared_ptr<UpgradePrefsInt> _upgradeSO;
    std::shared_ptr<UpgradePrefsInt> _sledUpgradeSO;
    std::shared_ptr<Currency> _sledPassSO;
    engine::Ref<engine::Component> _ropeComponent;
    ISlingshotBand* _rope = nullptr;
    engine::Ref<engine::Transform> _poleLeftFake;
    engine::Ref<engine::Transform> _poleRightFake;
    engine::Ref<engine::Transform> _poleLeft;
    engine::Ref<engine::Transform> _poleRight;
    engine::Ref<engine::Transform> _playerPosition;
    float _forceMultiplier = 1.0f;
    std::shared_ptr<AudioClipAsset> _releaseSound;
    std::shared_ptr<AudioClipAsset> _noPassSound;
    engine::Ref<engine::AudioSource> _loopSource;
    engine::Vector2 _direction;
    bool _launched = false;
    float _hapticPower = 0.0f;
    bool _haptics = false;
    float _hapticTime = -1.0f;
    int _levelIndex = 0;

    engine::Ref<InputManager> _inputManager;
    engine::Ref<TicketsFeatureConfig> _ticketsFeatureConfig;
    IGameplayVirtualCurrencyAnalyticsBatcher* _analyticsBatcher = nullptr;
    IAttemptTracker* _attemptTracker = nullptr;
    ISlingBooster* _booster = nullptr;

    engine::Connection _slingshotUpdated;
    engine::Connection _sledUpdated;
    bool _inputBound = false;
    /// The repeating pull vibration while the stick is held: running, and game time to its next step.
    bool _pressRoutine = false;
    float _pressRoutineWait = 0.0f;
};

}
