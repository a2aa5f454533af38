#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"

namespace engine
{

enum class AnimatorUpdateMode
{
    /// Scaled game time (Time::deltaTime()).
    Normal,
    /// Real time (Time::unscaledDeltaTime()), unaffected by the time scale.
    UnscaledTime
};

/// A parameter or state named by its text or by its Animator::StringToHash id. Holds a view
/// of the text: build it in the call that uses it.
struct AnimatorKey
{
    AnimatorKey(int id) : hash(id) {}
    AnimatorKey(std::string_view text);
    AnimatorKey(const char* text) : AnimatorKey(std::string_view(text)) {}
    AnimatorKey(const std::string& text) : AnimatorKey(std::string_view(text)) {}
    /// The state that plays the clip: the one named like it.
    AnimatorKey(const AnimationClip& clip) : AnimatorKey(std::string_view(clip.name)) {}

    int hash = 0;
    std::string_view name;
};

/// Runs an AnimatorController: parameters, one current state per layer, transitions and
/// cross-fades. No poses are computed; the animator keeps the state a renderer would show.
///
/// While enabled and active it advances in the frame's Animators stage (before LateUpdate)
/// by the frame's time (see updateMode) times `speed`. Per layer and frame: the current
/// state's normalised time moves by dt / length × state speed × speed multiplier; a running
/// transition moves both states and ends when its duration is over; otherwise the
/// transitions are tested in order ("any state" first) and the first that holds starts.
/// Transitions do not interrupt a running one. A trigger stays set until a transition that
/// tests it starts, which resets it, so one trigger fires exactly one transition.
///
/// Play and CrossFade are requests applied at the start of the next advance (as usual
/// engines do), so GetCurrentAnimatorStateInfo shows them after the next Animators stage.
/// Parameters and states are named by text or by StringToHash ids; unknown names log a
/// warning and change nothing.
class Animator : public Behaviour
{
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    /// The id of a parameter, state or "<layer>.<state>" path; stable across runs.
    static int StringToHash(std::string_view name);

    /// Copies the description and enters every layer's default state. Transitions or speed
    /// parameters that name unknown states or parameters are dropped with an error logged.
    void SetController(const AnimatorController& controller);
    bool hasController() const { return _hasController; }
    const AnimatorController& controller() const { return _controller; }

    const std::vector<AnimatorControllerParameter>& parameters() const { return _controller.parameters; }
    /// True when a parameter of this name (and type, when given) exists.
    bool HasParameter(std::string_view name, std::optional<AnimatorControllerParameterType> type = {}) const;

    void SetBool(AnimatorKey parameter, bool value);
    bool GetBool(AnimatorKey parameter) const;
    void SetFloat(AnimatorKey parameter, float value);
    /// Moves the parameter toward `value`, smoothed over about `dampTime` seconds; call once
    /// per frame with that frame's time.
    void SetFloat(AnimatorKey parameter, float value, float dampTime, float deltaTime);
    float GetFloat(AnimatorKey parameter) const;
    void SetInteger(AnimatorKey parameter, int value);
    int GetInteger(AnimatorKey parameter) const;
    void SetTrigger(AnimatorKey parameter);
    void ResetTrigger(AnimatorKey parameter);

    /// Jumps to a state. layer -1 picks the first layer that has it. kKeepTime starts a
    /// different state at 0 and leaves the current state's time alone.
    void Play(AnimatorKey state, int layer = -1, float normalizedTime = kKeepTime);
    /// Blends to a state over a fraction of the current state's length.
    void CrossFade(AnimatorKey state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    /// Blends to a state over `fixedTransitionDuration` seconds, starting it `fixedTimeOffset` seconds in.
    void CrossFadeInFixedTime(AnimatorKey state, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being blended to; all zero outside a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, AnimatorKey state) const;
    int layerCount() const { return static_cast<int>(_layers.size()); }
    /// -1 for an unknown name.
    int GetLayerIndex(std::string_view layerName) const;

    float speed() const { return _speed; }
    void SetSpeed(float value) { _speed = value; }
    bool applyRootMotion() const { return _applyRootMotion; }
    void SetApplyRootMotion(bool value) { _applyRootMotion = value; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    /// When false (the default), disabling the animator returns it to its default states
    /// and parameter defaults.
    bool keepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool value) { _keepStateOnDisable = value; }

    /// Back to the default states and parameter values; pending requests are dropped.
    void Rebind();

    using Behaviour::Update;
    /// Advances by `deltaTime` seconds (times `speed`) at once, enabled or not; 0 only
    /// applies pending requests and tests transitions.
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter
    {
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
        float dampVelocity = 0.0f;
    };

    struct Condition
    {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        int parameter = -1;
        float threshold = 0.0f;
    };

    struct Transition
    {
        int from = -1; // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool hasFixedDuration = false;
        float offset = 0.0f;
        bool canTransitionToSelf = true;
    };

    struct State
    {
        int hash = 0;
        int fullPathHash = 0;
        float length = 1.0f;
        float speed = 1.0f;
        int speedParameter = -1;
        bool loop = false;
    };

    struct Request
    {
        int state = -1;
        bool crossFade = false;
        bool fixedDuration = false;
        float duration = 0.0f;
        float offset = 0.0f; // normalised, or seconds with fixedDuration; kKeepTime for Play
    };

    struct Layer
    {
        int defaultState = -1;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = -1;
        double currentTime = 0.0;
        int next = -1;
        double nextTime = 0.0;
        float transitionDuration = 0.0f;
        float transitionElapsed = 0.0f;
        std::optional<Request> pending;
    };

    Parameter* FindParameter(AnimatorKey key, AnimatorControllerParameterType type, std::string_view action);
    const Parameter* FindParameter(AnimatorKey key, AnimatorControllerParameterType type,
                                   std::string_view action) const;
    int FindParameterIndex(std::string_view name) const;
    void Enqueue(AnimatorKey state, int layer, const Request& request, std::string_view action);
    void ApplyPending(Layer& layer);
    void Advance(Layer& layer, float deltaTime);
    void EvaluateTransitions(Layer& layer, double previousTime);
    bool ConditionsHold(const Transition& transition) const;
    void StartTransition(Layer& layer, int target, float durationSeconds, double targetTime);
    float StateRate(const State& state) const;
    AnimatorStateInfo Info(const Layer& layer, int stateIndex, double time) const;
    const Layer* LayerAt(int layer) const;

    AnimatorController _controller;
    bool _hasController = false;
    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
    float _speed = 1.0f;
    bool _applyRootMotion = false;
    bool _keepStateOnDisable = false;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
};

}
