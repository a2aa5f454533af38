#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class AnimatorControllerParameterType
{
    Float,
    Int,
    Bool,
    Trigger
};

struct AnimatorControllerParameter
{
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// If / IfNot test a bool or trigger; Greater / Less a float or int against the threshold;
/// Equals / NotEqual an int against the threshold.
enum class AnimatorConditionMode
{
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual
};

struct AnimatorCondition
{
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorState
{
    std::string name;
    /// Seconds of the state's clip at speed 1; states without a clip last 1 s.
    float length = 1.0f;
    float speed = 1.0f;
    /// A float parameter that multiplies `speed`; empty for none.
    std::string speedParameter;
    bool loop = false;
};

struct AnimatorStateTransition
{
    /// The source state; empty means "any state" (written "*" in JSON).
    std::string from;
    std::string to;
    /// All must hold. A transition without conditions needs an exit time.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state at which the transition may start. Below 1 on a
    /// looping state it is checked once per loop; otherwise once reached it stays reached.
    float exitTime = 1.0f;
    /// Blend length: a fraction of the source state's length, or seconds with hasFixedDuration.
    float duration = 0.25f;
    bool hasFixedDuration = false;
    /// Normalised time the target state starts at.
    float offset = 0.0f;
    /// Only for "any state" transitions: may restart the state the layer is already in.
    bool canTransitionToSelf = true;
};

struct AnimatorControllerLayer
{
    std::string name;
    /// The state the layer enters first; the first state when empty or unknown.
    std::string defaultState;
    std::vector<AnimatorState> states;
    /// Evaluated in this order, "any state" transitions before the current state's own.
    std::vector<AnimatorStateTransition> transitions;
};

/// The description an Animator runs: parameters and layers of states and transitions.
/// Built in code or read from JSON; an Animator keeps its own copy.
struct AnimatorController
{
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    /// Reads the JSON form (see engine/anim/README.md). Malformed text or a wrong field type
    /// logs an error naming `source` and gives nothing.
    static std::optional<AnimatorController> FromJson(std::string_view text,
                                                      std::string_view source = "controller");
};

}
