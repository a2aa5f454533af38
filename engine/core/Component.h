#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine
{

class GameObject;
class Transform;

/// Base of everything attached to a GameObject. The GameObject owns it.
///
/// Lifecycle (each runs at most once unless noted; all on the game thread):
///   Awake      when created, if the object is active in the hierarchy; otherwise when
///              the object first becomes active. Objects created together (a template
///              instantiation, a scene load) are all built first, then woken in creation order.
///   OnEnable   right after Awake, and every time the component becomes enabled and
///              active in the hierarchy again.
///   OnDisable  every time it stops being enabled and active (also before OnDestroy).
///   OnDestroy  at the end of the frame in which it (or its object) was destroyed, only
///              if it had been woken; children are torn down before their parents.
/// Behaviour adds Start and the per-frame callbacks.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    /// The object's transform, kept on the component so that per-frame code reaches it in one hop.
    Transform& transform() const { return *_transform; }

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// The object's name; components share the name of their game object.
    const std::string& name() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// True for components that take part in the enable/disable protocol only while
    /// their own switch is on (Behaviour); plain components are always "enabled".
    virtual bool IsEnabledSelf() const { return true; }

    /// True once Awake has run.
    bool IsAwake() const { return _awoken; }

    /// True while OnEnable has run more recently than OnDisable.
    bool IsEnabledAndActive() const { return _enableNotified; }

    /// Raised every time the component stops being enabled and active (its own switch, its
    /// object going inactive, or on the way to OnDestroy), just before its OnDisable, when
    /// IsEnabledAndActive() already reads false. Handlers stay connected across enable periods.
    /// Allocated on first use; the disable-bound cancellation tokens of engine/async stand on it.
    Signal<>& disableNotice();

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Behaviour;

    void OnDestroyRequested() override;
    void RaiseDisableNotice();

    /// Where a behaviour keeps its index in each of the lifecycle's lists (-1: not listed).
    struct ListSlots
    {
        int all = -1;
        int start = -1;
        int fixedUpdate = -1;
        int update = -1;
        int lateUpdate = -1;
    };

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;
    bool _awoken = false;
    bool _enableNotified = false;
    bool _pendingWake = false; // created inside an open creation batch
    bool _destroyed = false; // OnDestroy has run
    bool _isBehaviour = false;
    ListSlots _lists;
    std::unique_ptr<Signal<>> _disableNotice;
};

}
