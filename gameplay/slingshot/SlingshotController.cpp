/*
 * Turns stick input into a pull on the band, then into a launch event. Entering the slingshot
 * state connects Press and Move to the input; Move stores the pull in _direction, which Update
 * feeds to the band each frame. Letting go runs Release, which hands the reversed pull to Launch
 * for scaling, the ticket check and the event. _launched blocks further pulls until Restart.
 * Upgrade tracks recompute the force multiplier and the visual tier through SetForce, so they
 * should be set before Awake, which subscribes to them.
 */
#include "gameplay/slingshot/SlingshotController.h"

#include <algorithm>

#include "economy/currencies/Currency.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "economy/upgrades/UpgradePrefsInt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "events/CurrencySpentEvent.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "events/LaunchForceChangedEvent.h"
#include "events/LaunchedEvent.h"
#include "events/UpgradeLevelUpEvent.h"
#include "foundation/services/IAttemptTracker.h"
#include "foundation/settings/Settings.h"
#include "foundation/toolkit/Extensions.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/slingshot/ISlingBooster.h"
#include "gameplay/slingshot/ISlingshotBand.h"
#include "services/AudioExtension.h"
#include "services/HapticFeedback.h"
#include "services/analytics/IGameplayVirtualCurrencyAnalyticsBatcher.h"

namespace snowsling
{

namespace
{

constexpr float kPoleAngle = 5.0f;
constexpr float kPunchDuration = 0.25f;
constexpr int kPunchVibrato = 10;
constexpr float kDampingStill = 10.0f;
constexpr float kDampingMoved = 30.0f;

/// x / y, or 0 for a zero range component (a misconfigured range reads as no pull, not NaN).
float SafeRatio(float x, float y)
{
    return y != 0.0f ? x / y : 0.0f;
}

}

void SlingshotController::Construct(InputManager* inputManager, TicketsFeatureConfig* ticketsFeatureConfig,
                                    IGameplayVirtualCurrencyAnalyticsBatcher* analyticsBatcher,
                                    IAttemptTracker* attemptTracker)
{
    _inputManager = engine::Ref<InputManager>(inputManager);
    _ticketsFeatureConfig = engine::Ref<TicketsFeatureConfig>(ticketsFeatureConfig);
    // These two are raw pointers, unlike the handles above, so they must outlive their use here.
    // Either may be null: Launch then skips the analytics, or counts no attempts.
    _analyticsBatcher = analyticsBatcher;
    _attemptTracker = attemptTracker;
}

void SlingshotController::InitMagicBooster(ISlingBooster* booster)
{
    _booster = booster;
}

void SlingshotController::SetTracks(std::shared_ptr<UpgradePrefsInt> slingshot,
                                    std::shared_ptr<UpgradePrefsInt> sled)
{
    _upgradeSO = std::move(slingshot);
    _sledUpgradeSO = std::move(sled);
}

void SlingshotController::SetTickets(std::shared_ptr<Currency> tickets)
{
    _sledPassSO = std::move(tickets);
}

void SlingshotController::SetRope(ISlingshotBand* band)
{
    // The interface itself cannot be tracked, so the cast finds the component behind it, whose
    // handle tells whether the band still exists. A null band casts to null and clears both
    // fields.
    auto* component = dynamic_cast<engine::Component*>(band);
    ENGINE_ASSERT_MSG(band == nullptr || component != nullptr, "the slingshot's band must be a component");
    _ropeComponent = engine::Ref<engine::Component>(component);
    _rope = band;
}

ISlingshotBand* SlingshotController::Band() const
{
    // The raw _rope may dangle once its component is destroyed, so it is handed out only while the
    // handle resolves. Use Band() rather than _rope.
    return _ropeComponent.TryGet() != nullptr ? _rope : nullptr;
}

void SlingshotController::SetPoles(engine::Transform* leftFake, engine::Transform* rightFake,
                                   engine::Transform* left, engine::Transform* right)
{
    _poleLeftFake = engine::Ref<engine::Transform>(leftFake);
    _poleRightFake = engine::Ref<engine::Transform>(rightFake);
    _poleLeft = engine::Ref<engine::Transform>(left);
    _poleRight = engine::Ref<engine::Transform>(right);
}

void SlingshotController::SetPlayerPosition(engine::Transform* seat)
{
    _playerPosition = engine::Ref<engine::Transform>(seat);
}

engine::Transform& SlingshotController::PlayerPosition() const
{
    // Without a seat the vehicle sits on the slingshot's own transform.
    if (engine::Transform* seat = _playerPosition.TryGet())
        return *seat;
    return transform();
}

void SlingshotController::SetSounds(std::shared_ptr<AudioClipAsset> release,
                                    std::shared_ptr<AudioClipAsset> noPass)
{
    _releaseSound = std::move(release);
    _noPassSound = std::move(noPass);
}

void SlingshotController::SetLoopSource(engine::AudioSource* source)
{
    _loopSource = engine::Ref<engine::AudioSource>(source);
}

void SlingshotController::Awake()
{
    // Tracks given after this point are not listened to, since SetTracks only stores them.
    if (_upgradeSO)
        _slingshotUpdated = _upgradeSO->OnUpdated.Connect(
            [this](int level, bool immediately) { OnSlingshotLevelUpdate(level, immediately); });
    if (_sledUpgradeSO)
        _sledUpdated = _sledUpgradeSO->OnUpdated.Connect(
            [this](int level, bool immediately) { OnSledLevelUpdate(level, immediately); });
    // Sets the starting multiplier, as no update event need come before the first launch.
    if (_upgradeSO)
        SetForce(_upgradeSO->Value(), false);
}

void SlingshotController::OnEnable()
{
    EventBus<>::Register(Bind<&SlingshotController::SetState>(this));
}

void SlingshotController::OnDisable()
{
    EventBus<>::Deregister(Bind<&SlingshotController::SetState>(this));
    // The state handler is gone by now, so nothing else would disconnect the stick from a disabled
    // slingshot.
    BindInput(false);
    _pressRoutine = false;
}

void SlingshotController::SetState(const GameStateChangedEvent& event)
{
    // Every state other than Slingshot disconnects the stick.
    BindInput(event.state == GameState::Slingshot);
}

void SlingshotController::BindInput(bool bind)
{
    InputManager* input = _inputManager.TryGet();
    if (input == nullptr)
    {
        _inputBound = false;
        return;
    }
    if (bind)
    {
        input->OnStickPressed.Connect<&SlingshotController::Press>(this);
        input->OnStickMoved.Connect<&SlingshotController::Move>(this);
    }
    else
    {
        input->OnStickPressed.Disconnect<&SlingshotController::Press>(this);
        input->OnStickMoved.Disconnect<&SlingshotController::Move>(this);
    }
    _inputBound = bind;
}

void SlingshotController::Restart(PlayerController& playerController)
{
    _launched = false;
    engine::Transform& vehicle = playerController.transform();
    vehicle.SetParent(nullptr);
    // With no parent, local scale equals world scale, so this removes whatever scale a former
    // parent had left.
    vehicle.SetLocalScale(engine::Vector3::one);
    vehicle.SetParent(&PlayerPosition());
    // Placed last, because a local pose only means the seat's pose once the seat is the parent.
    vehicle.SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
}

void SlingshotController::SetForce(int level, bool immediately)
{
    const int cycleSize = _upgradeSO ? _upgradeSO->CycleSize() : 0;
    const float growth =
        Extensions::CalculatePartedLinearGrowth(level, _forceGrowthValue, cycleSize, _forceSubstepMultiplier);
    // Levels are stored integers, never negative, so the divisor is at least 1.
    const float base = _forceBase + growth / (static_cast<float>(level) / 50.0f + 1.0f);
    // Without a sled track the car neither adds nor takes away (as sled level 1).
    const int sledLevel = _sledUpgradeSO ? _sledUpgradeSO->Value() : 1;
    // Sled level 1 adds 0, level 4 adds 3, and level 10 or above adds 9; level 0 takes 1 away.
    const int carBonus = std::clamp(sledLevel, 0, 10) - 1;
    _forceMultiplier = _forceSimpleMultiplier * (base + static_cast<float>(carBonus));

    // The tier is only for the visuals; the force multiplier is already set by now, with or
    // without a holder.
    if (!_upgradesHolder)
        return;
    int tier = 0;
    if (cycleSize == -1)
        tier = 1 - level;
    else if (cycleSize != 0)
        tier = (level - 1) / cycleSize;
    SetLevel(tier, immediately);
}

void SlingshotController::OnSlingshotLevelUpdate(int level, bool immediately)
{
    // Goes before the animation, so that if the new tier swaps the poles through LevelUpFX, the
    // new ones are punched.
    SetForce(level, immediately);
    if (!immediately)
        AnimatePoles();
}

void SlingshotController::OnSledLevelUpdate(int /*level*/, bool /*immediately*/)
{
    // SetForce expects the slingshot's level and reads the sled's itself, so the level in this
    // event is not passed on.
    SetForce(_upgradeSO ? _upgradeSO->Value() : 0, false);
}

void SlingshotController::AnimatePoles()
{
    const engine::Ref<engine::Transform> poles[] = {_poleLeftFake, _poleRightFake, _poleLeft, _poleRight};
    // Matches the order of the poles array: left poles get the positive angle, right poles the
    // negative, so the pairs swing in mirror image.
    const float angles[] = {kPoleAngle, -kPoleAngle, kPoleAngle, -kPoleAngle};
    for (int i = 0; i < 4; ++i)
    {
        engine::Transform* pole = poles[i].TryGet();
        if (pole == nullptr)
            continue;
        // A punch still running would fight the new one over the rotation.
        engine::Tween::Kill(*pole);
        // A punch killed midway can leave the pole tilted; starting from identity keeps the tilt
        // from adding up over quick upgrades.
        pole->SetRotation(engine::Quaternion::identity);
        engine::Tween::PunchRotation(*pole, engine::Vector3(0.0f, 0.0f, angles[i]), kPunchDuration,
                                     kPunchVibrato, 1.0f);
    }
}

void SlingshotController::Move(engine::Vector2 move)
{
    if (_launched)
        return;
    // Keeps diagonal pulls no stronger than straight ones: (3, -4) becomes (0.6, -0.8), while
    // shorter input stays as it is.
    if (move.magnitude() > 1.0f)
        move = move.normalized();
    // Only a pull backwards counts; pushing the stick forward reads as 0.
    const float back = std::min(move.y, 0.0f);
    _hapticPower = engine::Vector2(move.x, back).magnitude();
    _haptics = _hapticPower > HAPTIC_THRESHOLD;

    // Sideways pull has a quarter of its range. With a range of (4, 2), the stick at (0.6, -0.8)
    // gives the offset (0.6, -1.6).
    const engine::Vector2 offset(move.x * _range.x * 0.25f, back * _range.y);
    if (engine::AudioSource* loop = _loopSource.TryGet())
        loop->SetVolume(loop->volume() + (offset - _direction).magnitude() * 0.25f * offset.magnitude());
    _direction = offset;
    if (ISlingshotBand* band = Band())
        band->SetDamping(offset == engine::Vector2::zero ? kDampingStill : kDampingMoved);

    // Listeners get the pull as a share of the range, so a full sideways pull reads 0.25 and a
    // full backward one -1.
    EventBus<>::Raise(LaunchForceChangedEvent(
        engine::Vector2(SafeRatio(_direction.x, _range.x), SafeRatio(_direction.y, _range.y))));
}

void SlingshotController::Update()
{
    if (ISlingshotBand* band = Band())
    {
        band->SetDamping(_direction.magnitude() < engine::Mathf::Epsilon ? _minDamping : _maxDamping);
        // The fixed step keeps the push independent of frame length. With a step of 0.02 and _fm
        // at 50 the scale is 1, and the pull's y goes to world z.
        const float s = engine::Time::fixedDeltaTime() * _fm;
        band->SetOtherPhysicsFactors(engine::Vector3(_direction.x * s, 0.0f, _direction.y * s));
    }

    if (engine::AudioSource* loop = _loopSource.TryGet())
    {
        const float volume = loop->volume();
        // The step grows with the volume, so the sound fades by a share: a frame of 0.02 s takes
        // off 6 percent, 0.5 becoming 0.47. MoveTowards stops at 0 on a long frame.
        const float decayed =
            engine::Mathf::MoveTowards(volume, 0.0f, engine::Time::deltaTime() * 3.0f * volume);
        loop->SetVolume(decayed);
        // Pitch follows the volume, from 0.85 in silence to 1 at full volume.
        loop->SetPitch(decayed * 0.15f + 0.85f);
    }

    // Outside the IsAB mode the step is tried every frame and limits itself by _hapticTime; in
    // that mode the timer below paces it.
    if (!HapticFeedback::IsAB() && !_launched)
        VibrationStep();

    if (_pressRoutine)
    {
        _pressRoutineWait -= engine::Time::deltaTime();
        if (_pressRoutineWait <= 0.0f)
        {
            // Adding the interval instead of resetting it carries the overshoot into the next
            // wait, so the rhythm does not drift.
            _pressRoutineWait += kVibrationInterval;
            if (HapticFeedback::IsAB() && !_launched)
                VibrationStep();
        }
    }
}

void SlingshotController::Press(bool pressed)
{
    if (!pressed)
    {
        Release();
        return;
    }
    HapticFeedback::Light();
    // The routine's first step runs at once, the next ones every kVibrationInterval.
    _pressRoutine = true;
    _pressRoutineWait = kVibrationInterval;
    if (HapticFeedback::IsAB() && !_launched)
        VibrationStep();
}

void SlingshotController::VibrationStep()
{
    if (!_haptics || !Settings::Haptic())
        return;
    if (HapticFeedback::IsAB())
    {
        if (!HapticFeedback::IsInitialized())
            return;
        IContinuousHaptic& continuous = HapticFeedback::Continuous();
        // The running effect is stopped first, so each step restarts it with the current pull
        // strength.
        continuous.Stop();
        continuous.SetAmplitude(_hapticPower);
        continuous.Play(1.0f);
        return;
    }
    // Unscaled time keeps the pulses evenly spaced when game time slows or stops. A negative
    // _hapticTime skips the wait.
    const float now = engine::Time::unscaledTime();
    if (_hapticTime >= 0.0f && now - _hapticTime < kVibrationInterval)
        return;
    // A pull of 0.8 plays at 0.2, while a full pull of 1 jumps to 0.5.
    const float amplitude = _hapticPower * (_hapticPower >= 1.0f ? 0.5f : 0.25f);
    engine::Haptics::PlayConstant(amplitude, 0.0f, kVibrationInterval);
    _hapticTime = now;
}

void SlingshotController::StopContinuousVibration()
{
    if (HapticFeedback::IsInitialized())
        HapticFeedback::Continuous().Stop();
}

void SlingshotController::Release()
{
    if (_launched)
        return;
    _pressRoutine = false;
    StopContinuousVibration();
    // Zero minus the pull: a side not pulled reads 0 in the launch, not -0.
    Launch(engine::Vector2::zero - _direction);
    // Cleared even if Launch refuses, so the band is no longer pushed from the next Update. It
    // must follow Launch, which takes its force from this pull.
    _direction = engine::Vector2::zero;
}

bool SlingshotController::TicketsActive() const
{
    const TicketsFeatureConfig* config = _ticketsFeatureConfig.TryGet();
    // The index counts from 0 and the config is asked with one more, so index 0 is passed as level
    // 1.
    return config != nullptr && config->IsActiveOnLevel(_levelIndex + 1);
}

void SlingshotController::Launch(engine::Vector2 force)
{
    _hapticPower = 0.0f;
    _haptics = false;
    // The pull is tested before scaling, so upgrades and boosters do not lower the effort needed.
    // A launch refused here raises no event and plays no sound.
    if (engine::Time::time() < kMinLaunchTime || force.magnitude() < kMinLaunchPull)
        return;

    const float multiplier =
        _booster != nullptr && _booster->IsActive() ? _booster->LaunchMultiplier() : 1.0f;
    AudioExtension::Play(_releaseSound.get());
    force *= multiplier * _forceMultiplier;

    bool ticketsActive = TicketsActive();
    // A missing currency must not block play, and clearing the flag also keeps the null pointer
    // from the charge below.
    if (ticketsActive && !_sledPassSO)
    {
        engine::Debug::LogError(
            "[SlingshotController] the tickets feature is on but no tickets currency is set; "
            "the launch is free");
        ticketsActive = false;
    }
    if (ticketsActive && _sledPassSO->Value() <= 0)
    {
        // Listeners learn of the refused launch with its scaled force. _launched stays false, so
        // the player can pull again.
        EventBus<>::Raise(LaunchedEvent(false, force));
        AudioExtension::Play(_noPassSound.get());
        return;
    }

    // Set before the events go out, so a handler that triggers another release finds the slingshot
    // already spent.
    _launched = true;
    const int attempts = _attemptTracker != nullptr ? _attemptTracker->TotalAttempts() : 0;
    // With no attempts counted, or no tracker, nothing is charged, though the check above still
    // asks for at least one ticket. The spending is reported before the launch.
    if (attempts > 0 && ticketsActive)
    {
        _sledPassSO->SubValue(1, false);
        if (_analyticsBatcher != nullptr)
            _analyticsBatcher->AddToBatch(TransactionType::spend, 1, *_sledPassSO, kLaunchReason);
        EventBus<>::Raise(CurrencySpentEvent(_sledPassSO.get(), 1, kLaunchReason));
    }
    EventBus<>::Raise(LaunchedEvent(true, force));
}

void SlingshotController::LevelUpFX(SlingshotUpgradeInfo& upgradeInfo)
{
    Upgradable<SlingshotUpgradeInfo>::LevelUpFX(upgradeInfo);
    if (ISlingshotBand* band = Band())
    {
        band->SetMaterial(upgradeInfo.RopeMaterial);
        band->SetWidth(_ropeWidthMultiplier * upgradeInfo.RopeWidth);
    }
    // AnimatePoles and later pulls at these handles see the new tier's poles; the two fake poles
    // stay as SetPoles gave them.
    _poleLeft = upgradeInfo.LeftPole;
    _poleRight = upgradeInfo.RightPole;
}

void SlingshotController::OnLevelUpFX(SlingshotUpgradeInfo& /*upgradeInfo*/)
{
    engine::Transform* holder = _upgradesHolder.TryGet();
    // The punch goes to the holder's parent, so a holder at the scene root gets no animation.
    engine::Transform* parent = holder != nullptr ? holder->parent() : nullptr;
    if (parent == nullptr)
        return;
    engine::Tween::PunchScale(*parent, engine::Vector3(0.0f, 0.1f, 0.0f), kPunchDuration, kPunchVibrato,
                              1.0f);
}

void SlingshotController::OnLevelUp(SlingshotUpgradeInfo& upgradeInfo)
{
    EventBus<>::Raise(UpgradeLevelUpEvent(&upgradeInfo, "", nullptr));
}

}
