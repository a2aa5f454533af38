/*
 * Runs layered state machines that move between named states by request or by authored
 * transitions. SetController compiles the name-based controller into indices and hashes, which the
 * rest of the code works on. Play and the CrossFade calls only store a request in a layer; the
 * next Update applies it, advances the times and then tests the transitions. Update is driven by a
 * process-wide system that OnEnable joins and OnDisable leaves. State times are normalized, so 1
 * is one full pass, and they keep growing past 1.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"

namespace engine
{

namespace
{

/// Drives every enabled animator in the Animators stage, in the order they were enabled.
/// Animators raise no callbacks while they advance, so the list cannot change mid-walk.
class AnimatorSystem final : public ILoopSystem
{
public:
    void Add(Animator* animator)
    {
        // Joins the loop with the first animator; the flag prevents a second registration.
        if (!_inLoop)
        {
            _inLoop = true;
            Loop::AddSystem(LoopStage::Animators, this);
        }
        // An animator listed twice would advance twice per frame.
        if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end())
            _animators.push_back(animator);
    }

    void Remove(Animator* animator) { std::erase(_animators, animator); }

    void RunStage(LoopStage) override
    {
        const float scaled = Time::deltaTime();
        const float unscaled = Time::unscaledDeltaTime();
        for (Animator* animator : _animators)
            animator->Update(animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }

    void Reset()
    {
        Loop::RemoveSystem(this);
        _animators.clear();
        // Cleared so that the next Add registers with the loop again.
        _inLoop = false;
    }

private:
    // Plain pointers that own nothing: an animator has to be removed before it is destroyed, which
    // OnDisable does.
    std::vector<Animator*> _animators;
    bool _inLoop = false;
};

ProcessState<AnimatorSystem> g_animators{[](AnimatorSystem& system) { system.Reset(); }};

std::string_view TypeName(AnimatorControllerParameterType type)
{
    switch (type)
    {
    case AnimatorControllerParameterType::Float:
        return "Float";
    case AnimatorControllerParameterType::Int:
        return "Int";
    case AnimatorControllerParameterType::Bool:
        return "Bool";
    case AnimatorControllerParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}

}

// The hash is used for lookups, the text for naming the key in log messages.
AnimatorKey::AnimatorKey(std::string_view text) : hash(Animator::StringToHash(text)), name(text) {}

int Animator::StringToHash(std::string_view name)
{
    // FNV-1a: cheap, stable across runs and platforms.
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
    {
        // Without the cast, characters above 127 would be sign-extended where char is signed, and
        // the hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Parameters are built first because states and conditions refer to them by index. Errors in the
// controller are logged and then repaired or dropped one by one, so the rest still works. Layers
// are rebuilt from nothing, so the running states, transitions and pending requests are lost.
void Animator::SetController(const AnimatorController& controller)
{
    _controller = controller;
    _hasController = true;
    _parameters.clear();
    // Keeps the order of the controller's own list; Rebind pairs the two lists by index.
    for (const AnimatorControllerParameter& p : _controller.parameters)
        _parameters.push_back(
            Parameter{StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0.0f});

    const auto fail = [&](std::string_view what) {
        Debug::LogError(Format("Animator controller {0}: {1}", _controller.name, what));
    };

    _layers.clear();
    for (const AnimatorControllerLayer& source : _controller.layers)
    {
        Layer layer;
        const auto stateIndex = [&](const std::string& name) {
            for (std::size_t i = 0; i < source.states.size(); ++i)
            {
                if (source.states[i].name == name)
                    return static_cast<int>(i);
            }
            return -1;
        };
        for (const AnimatorState& s : source.states)
        {
            State state;
            state.hash = StringToHash(s.name);
            // The state "Run" in the layer "Base" can thus also be found as "Base.Run".
            state.fullPathHash = StringToHash(source.name + "." + s.name);
            state.length = s.length;
            // Written as a negation so that NaN is caught too. StateRate divides by the length, so
            // it must be above zero.
            if (!(s.length > 0.0f))
            {
                fail(Format("state {0} has length {1}; it lasts 1 s", s.name, s.length));
                state.length = 1.0f;
            }
            state.speed = s.speed;
            state.loop = s.loop;
            if (!s.speedParameter.empty())
            {
                state.speedParameter = FindParameterIndex(s.speedParameter);
                if (state.speedParameter < 0 ||
                    _parameters[static_cast<std::size_t>(state.speedParameter)].type !=
                        AnimatorControllerParameterType::Float)
                {
                    fail(Format("state {0}: speed parameter {1} is not a float parameter", s.name,
                                s.speedParameter));
                    // With -1, StateRate uses a multiplier of 1 and the state plays at its own
                    // speed.
                    state.speedParameter = -1;
                }
            }
            layer.states.push_back(state);
        }
        for (const AnimatorStateTransition& t : source.transitions)
        {
            Transition transition;
            // Here -1 means "from any state", but stateIndex also returns -1 for an unknown name.
            // The check below therefore looks at the authored text as well; otherwise a misspelt
            // source would become an any-state transition.
            transition.from = t.from.empty() ? -1 : stateIndex(t.from);
            transition.to = stateIndex(t.to);
            const std::string label = Format("transition {0} -> {1}", t.from.empty() ? "*" : t.from, t.to);
            if ((!t.from.empty() && transition.from < 0) || transition.to < 0)
            {
                fail(label + " names an unknown state; dropped");
                continue;
            }
            bool valid = true;
            for (const AnimatorCondition& c : t.conditions)
            {
                const int index = FindParameterIndex(c.parameter);
                if (index < 0)
                {
                    fail(Format("{0} tests unknown parameter {1}; dropped", label, c.parameter));
                    // The whole transition goes, not just this condition: with one test fewer it
                    // would fire more readily than authored.
                    valid = false;
                    break;
                }
                transition.conditions.push_back(Condition{c.mode, index, c.threshold});
            }
            // Such a transition would hold at the first evaluation and leave its state at once.
            if (valid && transition.conditions.empty() && !t.hasExitTime)
            {
                fail(label + " has neither conditions nor exit time; dropped");
                valid = false;
            }
            if (!valid)
                continue;
            transition.hasExitTime = t.hasExitTime;
            transition.exitTime = t.exitTime;
            // A negative duration becomes 0, which StartTransition treats as an immediate switch.
            transition.duration = std::max(t.duration, 0.0f);
            transition.hasFixedDuration = t.hasFixedDuration;
            transition.offset = t.offset;
            transition.canTransitionToSelf = t.canTransitionToSelf;
            layer.transitions.push_back(std::move(transition));
        }
        // "Any state" transitions are tested first, each group in authored order.
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const Transition& t) { return t.from < 0; });
        // An unknown or missing default name gives -1, which max raises to 0, the first state. A
        // layer without states keeps -1, and Advance and EvaluateTransitions skip it.
        layer.defaultState = layer.states.empty() ? -1 : std::max(stateIndex(source.defaultState), 0);
        layer.current = layer.defaultState;
        _layers.push_back(std::move(layer));
    }
}

// Compares hashes only, and the first match wins. The index stays valid until the next
// SetController.
int Animator::FindParameterIndex(std::string_view name) const
{
    const int hash = StringToHash(name);
    for (std::size_t i = 0; i < _parameters.size(); ++i)
    {
        if (_parameters[i].hash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasParameter(std::string_view name, std::optional<AnimatorControllerParameterType> type) const
{
    const int index = FindParameterIndex(name);
    return index >= 0 && (!type || _parameters[static_cast<std::size_t>(index)].type == *type);
}

namespace
{

std::string Describe(AnimatorKey key)
{
    return key.name.empty() ? Format("with id {0}", key.hash) : std::string(key.name);
}

}

// The first parameter with the right hash decides: if its type is wrong, the search ends with a
// warning and null. Setters then do nothing, and getters return false or 0.
const Animator::Parameter* Animator::FindParameter(AnimatorKey key, AnimatorControllerParameterType type,
                                                   std::string_view action) const
{
    for (const Parameter& p : _parameters)
    {
        if (p.hash != key.hash)
            continue;
        if (p.type == type)
            return &p;
        Debug::LogWarning(Format("Animator {0}: {1}: parameter {2} is a {3}", name(), action, Describe(key),
                                 TypeName(p.type)));
        return nullptr;
    }
    Debug::LogWarning(
        Format("Animator {0}: {1}: parameter {2} does not exist", name(), action, Describe(key)));
    return nullptr;
}

Animator::Parameter* Animator::FindParameter(AnimatorKey key, AnimatorControllerParameterType type,
                                             std::string_view action)
{
    // as_const selects the const overload, since a plain call would recurse into this one. Casting
    // the result back is allowed because this object is not const here.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(key, type, action));
}

void Animator::SetBool(AnimatorKey parameter, bool value)
{
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Bool, "SetBool"))
        p->boolValue = value;
}

bool Animator::GetBool(AnimatorKey parameter) const
{
    const Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Bool, "GetBool");
    return p != nullptr && p->boolValue;
}

void Animator::SetFloat(AnimatorKey parameter, float value)
{
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Float, "SetFloat"))
    {
        p->floatValue = value;
        // Drops the speed left by earlier damped calls, so that a later one starts from rest.
        p->dampVelocity = 0.0f;
    }
}

// Each call moves the parameter only part of the way, so it has to be repeated, usually once a
// frame, to reach the value. The velocity is carried between calls in the parameter itself.
void Animator::SetFloat(AnimatorKey parameter, float value, float dampTime, float deltaTime)
{
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Float, "SetFloat"))
    {
        if (dampTime <= 0.0f)
        {
            p->floatValue = value;
            p->dampVelocity = 0.0f;
            return;
        }
        p->floatValue =
            Mathf::SmoothDamp(p->floatValue, value, p->dampVelocity, dampTime, Mathf::Infinity, deltaTime);
    }
}

float Animator::GetFloat(AnimatorKey parameter) const
{
    const Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Float, "GetFloat");
    return p != nullptr ? p->floatValue : 0.0f;
}

void Animator::SetInteger(AnimatorKey parameter, int value)
{
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Int, "SetInteger"))
        p->intValue = value;
}

int Animator::GetInteger(AnimatorKey parameter) const
{
    const Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Int, "GetInteger");
    return p != nullptr ? p->intValue : 0;
}

void Animator::SetTrigger(AnimatorKey parameter)
{
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Trigger, "SetTrigger"))
        p->boolValue = true;
}

void Animator::ResetTrigger(AnimatorKey parameter)
{
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Trigger, "ResetTrigger"))
        p->boolValue = false;
}

// Finds the state and leaves the request for the next Update. A layer holds one request, so a
// later call before that Update replaces the earlier one.
void Animator::Enqueue(AnimatorKey state, int layer, const Request& request, std::string_view action)
{
    const std::size_t first = layer < 0 ? 0 : static_cast<std::size_t>(layer);
    // A negative layer searches them in order and takes the first that has the state. An index
    // past the end gives an empty range: layer 2 of 2 runs from 2 to 2, finds nothing and ends in
    // the warning.
    const std::size_t last = layer < 0 ? _layers.size() : std::min(first + 1, _layers.size());
    for (std::size_t l = first; l < last; ++l)
    {
        Layer& target = _layers[l];
        for (std::size_t s = 0; s < target.states.size(); ++s)
        {
            if (target.states[s].hash == state.hash || target.states[s].fullPathHash == state.hash)
            {
                target.pending = request;
                // Fills in the -1 that the callers put in as the state.
                target.pending->state = static_cast<int>(s);
                return;
            }
        }
    }
    Debug::LogWarning(Format("Animator {0}: {1}: state {2} could not be found in layer {3}", name(), action,
                             Describe(state), layer));
}

void Animator::Play(AnimatorKey state, int layer, float normalizedTime)
{
    Enqueue(state, layer, Request{-1, false, false, 0.0f, normalizedTime}, "Play");
}

// The duration is a fraction of the current state's length and the offset a fraction of the
// target's, whereas CrossFadeInFixedTime takes both in seconds.
void Animator::CrossFade(AnimatorKey state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset)
{
    Enqueue(state, layer, Request{-1, true, false, normalizedTransitionDuration, normalizedTimeOffset},
            "CrossFade");
}

void Animator::CrossFadeInFixedTime(AnimatorKey state, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset)
{
    Enqueue(state, layer, Request{-1, true, true, fixedTransitionDuration, fixedTimeOffset},
            "CrossFadeInFixedTime");
}

// Puts parameters and layers back to the controller's defaults and drops running transitions and
// unapplied requests. The transition's time fields may stay stale, because StartTransition sets
// them before they are used again.
void Animator::Rebind()
{
    for (std::size_t i = 0; i < _parameters.size() && i < _controller.parameters.size(); ++i)
    {
        const AnimatorControllerParameter& source = _controller.parameters[i];
        _parameters[i].floatValue = source.defaultFloat;
        _parameters[i].intValue = source.defaultInt;
        _parameters[i].boolValue = source.defaultBool;
        _parameters[i].dampVelocity = 0.0f;
    }
    for (Layer& layer : _layers)
    {
        layer.current = layer.defaultState;
        layer.currentTime = 0.0;
        layer.next = -1;
        layer.pending.reset();
    }
}

// Passes per second: a state of 2 s at speed 1 with a speed parameter of 1.5 advances by 0.75 each
// second. A negative product plays it backwards.
float Animator::StateRate(const State& state) const
{
    float multiplier = 1.0f;
    if (state.speedParameter >= 0)
        multiplier = _parameters[static_cast<std::size_t>(state.speedParameter)].floatValue;
    return state.speed * multiplier / state.length;
}

// Takes seconds for the duration and normalized time for the target. With a real duration, the
// current state stays current and keeps advancing beside the next one until Advance completes the
// switch. If a transition is already running, its target is replaced and the fade starts over.
void Animator::StartTransition(Layer& layer, int target, float durationSeconds, double targetTime)
{
    if (durationSeconds <= 0.0f || layer.current < 0)
    {
        layer.current = target;
        layer.currentTime = targetTime;
        layer.next = -1;
        return;
    }
    layer.next = target;
    layer.nextTime = targetTime;
    layer.transitionDuration = durationSeconds;
    layer.transitionElapsed = 0.0f;
}

void Animator::ApplyPending(Layer& layer)
{
    if (!layer.pending)
        return;
    // Copied first, because the reset below destroys the stored request.
    const Request request = *layer.pending;
    layer.pending.reset();
    if (!request.crossFade)
    {
        const bool same = request.state == layer.current;
        layer.current = request.state;
        // An explicit offset is applied even if the state is already playing. With kKeepTime, a
        // state already playing goes on undisturbed, while a different one starts at 0.
        if (request.offset != kKeepTime)
            layer.currentTime = request.offset;
        else if (!same)
            layer.currentTime = 0.0;
        // Play cuts any running transition short.
        layer.next = -1;
        return;
    }
    const State& target = layer.states[static_cast<std::size_t>(request.state)];
    float seconds = request.duration;
    double offset = request.offset;
    // A fraction becomes seconds: 0.25 of a current state lasting 2 s fades for 0.5 s. In the
    // fixed form the duration is in seconds already, and it is the offset that is converted: 0.5 s
    // into a 2 s target is 0.25.
    if (!request.fixedDuration)
        seconds *= layer.current >= 0 ? layer.states[static_cast<std::size_t>(layer.current)].length : 0.0f;
    else
        offset /= target.length;
    StartTransition(layer, request.state, seconds, offset);
}

void Animator::Advance(Layer& layer, float deltaTime)
{
    if (layer.current < 0)
        return;
    // Not wrapped for looping states: 2.3 means the third pass at 30 percent, and the exit-time
    // test relies on those whole parts.
    layer.currentTime +=
        static_cast<double>(deltaTime) * StateRate(layer.states[static_cast<std::size_t>(layer.current)]);
    if (layer.next < 0)
        return;
    layer.nextTime +=
        static_cast<double>(deltaTime) * StateRate(layer.states[static_cast<std::size_t>(layer.next)]);
    // The absolute value lets a transition finish under negative speed as well. At speed 0 it
    // stands still.
    layer.transitionElapsed += std::fabs(deltaTime);
    if (layer.transitionElapsed >= layer.transitionDuration)
    {
        layer.current = layer.next;
        // The target has been playing during the fade, so it carries on from its own time rather
        // than restarting.
        layer.currentTime = layer.nextTime;
        layer.next = -1;
    }
}

// The conditions are joined by "and"; an empty list holds, which leaves the decision to the exit
// time. A mode that does not fit the parameter's type, such as Greater on a bool, counts as false.
bool Animator::ConditionsHold(const Transition& transition) const
{
    for (const Condition& c : transition.conditions)
    {
        const Parameter& p = _parameters[static_cast<std::size_t>(c.parameter)];
        const bool isBool = p.type == AnimatorControllerParameterType::Bool ||
                            p.type == AnimatorControllerParameterType::Trigger;
        const float number =
            p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.intValue) : p.floatValue;
        bool holds = false;
        switch (c.mode)
        {
        case AnimatorConditionMode::If:
            holds = isBool && p.boolValue;
            break;
        case AnimatorConditionMode::IfNot:
            holds = isBool && !p.boolValue;
            break;
        case AnimatorConditionMode::Greater:
            holds = !isBool && number > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = !isBool && number < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The threshold is cut to a whole number, so 2.7 is compared as 2.
            holds =
                p.type == AnimatorControllerParameterType::Int && p.intValue == static_cast<int>(c.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            holds =
                p.type == AnimatorControllerParameterType::Int && p.intValue != static_cast<int>(c.threshold);
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// Takes the first transition that passes, so the order set up in SetController is the priority.
// Nothing is tested while a transition runs, so triggers set meanwhile wait for its end.
void Animator::EvaluateTransitions(Layer& layer, double previousTime)
{
    if (layer.current < 0 || layer.next >= 0)
        return;
    const State& current = layer.states[static_cast<std::size_t>(layer.current)];
    for (const Transition& t : layer.transitions)
    {
        if (t.from >= 0 && t.from != layer.current)
            continue;
        // Otherwise an any-state transition whose condition stays true would keep restarting its
        // own target.
        if (t.from < 0 && t.to == layer.current && !t.canTransitionToSelf)
            continue;
        if (t.hasExitTime)
        {
            // In a looping state an exit time below 1 counts once per pass, in the update that
            // crosses it. For 0.75, going from 1.7 to 1.8 raises the floor from 0 to 1; if the
            // conditions fail just then, the next chance comes one pass later. In the other case
            // the test stays true once the time is reached, so the conditions may come true later.
            const bool reached =
                current.loop && t.exitTime < 1.0f
                    ? std::floor(layer.currentTime - t.exitTime) > std::floor(previousTime - t.exitTime)
                    : layer.currentTime >= t.exitTime;
            if (!reached)
                continue;
        }
        if (!ConditionsHold(t))
            continue;
        // Triggers are used up only now, when the transition is certain to be taken; one that
        // failed a later condition leaves them set.
        for (const Condition& c : t.conditions)
        {
            Parameter& p = _parameters[static_cast<std::size_t>(c.parameter)];
            if (p.type == AnimatorControllerParameterType::Trigger)
                p.boolValue = false;
        }
        // A relative duration is measured against the state being left: 0.25 of 2 s gives 0.5 s.
        StartTransition(layer, t.to, t.hasFixedDuration ? t.duration : t.duration * current.length, t.offset);
        return;
    }
}

void Animator::Update(float deltaTime)
{
    // The animator's speed scales the transitions too, not just the states.
    const float scaled = deltaTime * _speed;
    for (Layer& layer : _layers)
    {
        ApplyPending(layer);
        // Taken after the pending request, so a jump made by Play is not mistaken for time that
        // passed over an exit time.
        const double previous = layer.currentTime;
        const int previousState = layer.current;
        Advance(layer, scaled);
        // If Advance has just switched states, the old time belongs to another state. Passing the
        // current time as the previous one means no looped exit time counts as crossed in this
        // update.
        EvaluateTransitions(layer, layer.current == previousState ? previous : layer.currentTime);
    }
}

const Animator::Layer* Animator::LayerAt(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        return nullptr;
    return &_layers[static_cast<std::size_t>(layer)];
}

// An index of -1, meaning no state or no transition, gives a default info, so a stale nextTime is
// not reported.
AnimatorStateInfo Animator::Info(const Layer& layer, int stateIndex, double time) const
{
    if (stateIndex < 0)
        return {};
    const State& state = layer.states[static_cast<std::size_t>(stateIndex)];
    AnimatorStateInfo info;
    info.shortNameHash = state.hash;
    info.fullPathHash = state.fullPathHash;
    info.normalizedTime = static_cast<float>(time);
    info.length = state.length;
    info.speed = state.speed;
    info.speedMultiplier = state.speedParameter >= 0
                               ? _parameters[static_cast<std::size_t>(state.speedParameter)].floatValue
                               : 1.0f;
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    const Layer* l = LayerAt(layer);
    return l != nullptr ? Info(*l, l->current, l->currentTime) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    const Layer* l = LayerAt(layer);
    return l != nullptr ? Info(*l, l->next, l->nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const
{
    const Layer* l = LayerAt(layer);
    return l != nullptr && l->next >= 0;
}

bool Animator::HasState(int layer, AnimatorKey state) const
{
    const Layer* l = LayerAt(layer);
    if (l == nullptr)
        return false;
    return std::any_of(l->states.begin(), l->states.end(),
                       [&](const State& s) { return s.hash == state.hash || s.fullPathHash == state.hash; });
}

int Animator::GetLayerIndex(std::string_view layerName) const
{
    // Searches the stored controller; its indices fit _layers because SetController adds one layer
    // for each source layer.
    for (std::size_t i = 0; i < _controller.layers.size(); ++i)
    {
        if (_controller.layers[i].name == layerName)
            return static_cast<int>(i);
    }
    return -1;
}

void Animator::OnEnable()
{
    g_animators->Add(this);
}

void Animator::OnDisable()
{
    g_animators->Remove(this);
    // Unless the state is to be kept, a disabled animator starts again from its defaults when it
    // is next enabled.
    if (!_keepStateOnDisable)
        Rebind();
}

}
