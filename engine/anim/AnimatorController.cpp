/*
 * Turns the JSON text of an animator description into an AnimatorController, all or nothing.
 * FromJson parses the text, then walks the parameters and layers in file order and hands their
 * entries to Read functions, which build one struct each from a few field helpers. The helpers
 * report trouble by throwing; FromJson catches it, logs one error and returns nullopt, so a
 * half-read controller never reaches the caller. Whether the states and parameters that a
 * transition names exist is not checked here.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{

using nlohmann::json;

// Thrown inside the reader only; FromJson turns it into one logged error.
struct ReadError
{
    std::string text;
};

template <typename T>
T Field(const json& object, const char* key, T fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    {
        // Converting a number outside the target's range is undefined, so it is refused here.
        if (!it->is_number())
            throw ReadError{Format("\"{0}\" must be a number", key)};
        const double value = it->get<double>();
        // The limits are those of T: 1e39 is refused for a float, whose largest value is about
        // 3.4e38, and 3e9 for a 32-bit int.
        if (!std::isfinite(value) || value < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            value > static_cast<double>(std::numeric_limits<T>::max()))
            throw ReadError{Format("\"{0}\" is out of range", key)};
        return static_cast<T>(value);
    }
    else
    {
        // For text and bool the library checks the type: get throws a json::exception on a
        // mismatch, which FromJson catches separately from ReadError.
        return it->get<T>();
    }
}

// Stricter than Field: missing, null and wrong type all fail. An entry that is not an object fails
// here as well, because find gives end() for it. An empty string passes, so callers that care must
// test for it.
std::string RequiredText(const json& object, const char* key, std::string_view what)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw ReadError{Format("{0} needs a text \"{1}\"", what, key)};
    return it->get<std::string>();
}

const json& ArrayOrEmpty(const json& object, const char* key)
{
    // Static because a reference is returned; a local array would be destroyed before the caller's
    // loop could run over it.
    static const json empty = json::array();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    if (!it->is_array())
        throw ReadError{Format("\"{0}\" must be an array", key)};
    return *it;
}

AnimatorControllerParameterType ParameterType(const std::string& text)
{
    if (text == "Float")
        return AnimatorControllerParameterType::Float;
    if (text == "Int")
        return AnimatorControllerParameterType::Int;
    if (text == "Bool")
        return AnimatorControllerParameterType::Bool;
    if (text == "Trigger")
        return AnimatorControllerParameterType::Trigger;
    throw ReadError{Format("unknown parameter type \"{0}\"", text)};
}

// Names match exactly, case included: "greater" is an unknown mode and rejects the whole
// controller.
AnimatorConditionMode ConditionMode(const std::string& text)
{
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : kModes)
    {
        if (name == text)
            return mode;
    }
    throw ReadError{Format("unknown condition mode \"{0}\"", text)};
}

AnimatorControllerParameter ReadParameter(const json& item)
{
    AnimatorControllerParameter parameter;
    parameter.name = RequiredText(item, "name", "a parameter");
    parameter.type = ParameterType(RequiredText(item, "type", "a parameter"));
    // The type must be known first, since it decides how "default" is read. For a Trigger the
    // member is ignored, whatever it holds.
    switch (parameter.type)
    {
    case AnimatorControllerParameterType::Float:
        parameter.defaultFloat = Field(item, "default", 0.0f);
        break;
    case AnimatorControllerParameterType::Int:
        parameter.defaultInt = Field(item, "default", 0);
        break;
    case AnimatorControllerParameterType::Bool:
        parameter.defaultBool = Field(item, "default", false);
        break;
    case AnimatorControllerParameterType::Trigger:
        break;
    }
    return parameter;
}

AnimatorState ReadState(const json& item)
{
    AnimatorState state;
    state.name = RequiredText(item, "name", "a state");
    // The struct's own initial value serves as the fallback, so defaults live only in the header:
    // without "length" the state keeps 1.
    state.length = Field(item, "length", state.length);
    state.speed = Field(item, "speed", state.speed);
    state.speedParameter = Field(item, "speedParameter", std::string());
    state.loop = Field(item, "loop", state.loop);
    return state;
}

AnimatorStateTransition ReadTransition(const json& item)
{
    AnimatorStateTransition transition;
    transition.from = RequiredText(item, "from", "a transition");
    // In the struct an empty `from` means any state, so "*" is stored as empty. An empty text in
    // the file is refused, as it would otherwise silently become a wildcard.
    if (transition.from == "*")
        transition.from.clear();
    else if (transition.from.empty())
        throw ReadError{"a transition's \"from\" is empty (write \"*\" for any state)"};
    transition.to = RequiredText(item, "to", "a transition");
    for (const json& c : ArrayOrEmpty(item, "conditions"))
    {
        AnimatorCondition condition;
        condition.parameter = RequiredText(c, "parameter", "a condition");
        // A condition that gives only a parameter becomes an If test with threshold 0.
        condition.mode = ConditionMode(Field(c, "mode", std::string("If")));
        condition.threshold = Field(c, "threshold", 0.0f);
        transition.conditions.push_back(std::move(condition));
    }
    transition.hasExitTime = Field(item, "hasExitTime", transition.hasExitTime);
    transition.exitTime = Field(item, "exitTime", transition.exitTime);
    transition.duration = Field(item, "duration", transition.duration);
    transition.hasFixedDuration = Field(item, "hasFixedDuration", transition.hasFixedDuration);
    transition.offset = Field(item, "offset", transition.offset);
    transition.canTransitionToSelf = Field(item, "canTransitionToSelf", transition.canTransitionToSelf);
    return transition;
}

}

std::optional<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string_view source)
{
    // The final false turns parse exceptions off: malformed text yields a discarded value, which
    // the next test rejects together with valid JSON whose root is, say, a list.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        Debug::LogError(Format("Animator controller {0}: not a JSON object", source));
        return std::nullopt;
    }
    try
    {
        // Local to the try block, so a throw from any entry below discards everything read before
        // it.
        AnimatorController controller;
        controller.name = Field(root, "name", std::string(source));
        for (const json& item : ArrayOrEmpty(root, "parameters"))
            controller.parameters.push_back(ReadParameter(item));
        for (const json& item : ArrayOrEmpty(root, "layers"))
        {
            AnimatorControllerLayer layer;
            layer.name = Field(item, "name", std::string("Base Layer"));
            layer.defaultState = Field(item, "defaultState", std::string());
            for (const json& state : ArrayOrEmpty(item, "states"))
                layer.states.push_back(ReadState(state));
            // Appending keeps the file's order, which matters because transitions are evaluated in
            // that order.
            for (const json& transition : ArrayOrEmpty(item, "transitions"))
                layer.transitions.push_back(ReadTransition(transition));
            controller.layers.push_back(std::move(layer));
        }
        return controller;
    }
    catch (const ReadError& error)
    {
        Debug::LogError(Format("Animator controller {0}: {1}", source, error.text));
    }
    catch (const json::exception& error)
    {
        // Reached when get<T>() meets the wrong type, for example "loop": "yes".
        Debug::LogError(Format("Animator controller {0}: {1}", source, error.what()));
    }
    return std::nullopt;
}

}
