#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerControllerModule.h"
#include "gameplay/player/PlayerPhysicsBody.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

/// A module that writes every hook it gets into a shared log as "<object>.<hook>".
class RecordingModule : public PlayerControllerModule
{
public:
    void OnInit() override { Note("OnInit"); }
    void OnRestart() override { Note("OnRestart"); }
    void OnMove(engine::Vector2, engine::Vector3 relative) override
    {
        lastRelativeMove = relative;
        Note("OnMove");
    }
    void OnLaunch(engine::Vector3) override { Note("OnLaunch"); }
    void OnGroundEnter(float impactForce, engine::Collider*, bool silent) override
    {
        lastImpactForce = impactForce;
        if (const PlayerController* controller = Controller())
            olderVelocityAtEnter = controller->LastVelocities()[0];
        Note(silent ? "OnGroundEnter(silent)" : "OnGroundEnter");
    }
    void OnGroundLeave(bool silent) override { Note(silent ? "OnGroundLeave(silent)" : "OnGroundLeave"); }
    void OnGameStateSwitch(GameState) override { Note("OnGameStateSwitch"); }
    void OnCrash(engine::Vector3) override { Note("OnCrash"); }
    void OnStop() override { Note("OnStop"); }

    std::vector<std::string>* log = nullptr;
    float lastImpactForce = -1.0f;
    engine::Vector3 olderVelocityAtEnter;
    engine::Vector3 lastRelativeMove;

private:
    void Note(const char* hook)
    {
        if (log != nullptr)
            log->push_back(gameObject().name() + "." + hook);
    }
};

/// A player vehicle on a wide static slab (layer 0, top face at y = 0): a 1 x 0.5 x 2 box body
/// on the player layer with its physics body and controller, and two recording modules below
/// it, "Active" and "Inactive" (switched off). One fixed step per frame.
class PlayerTest : public LoggedGameTest
{
protected:
    static constexpr float kStep = 0.02f;
    static constexpr int kPlayerLayer = 3;

    void Step(int count = 1) { Frames(count, kStep); }

    engine::BoxCollider& Ground(float topY = 0.0f)
    {
        engine::GameObject& go = engine::GameObject::Create("Ground");
        go.transform().SetPosition({0.0f, topY - 0.5f, 0.0f});
        engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize({400.0f, 1.0f, 400.0f});
        return box;
    }

    /// The vehicle at `position`; `gravity` off keeps a set velocity as it is.
    PlayerController& Vehicle(const engine::Vector3& position, bool gravity = true)
    {
        engine::CreationBatch batch;
        engine::GameObject& root = engine::GameObject::Create("Vehicle");
        root.SetLayer(kPlayerLayer);
        root.transform().SetPosition(position);
        hull = &root.AddComponent<engine::BoxCollider>();
        hull->SetSize({1.0f, 0.5f, 2.0f});
        engine::RigidbodySettings settings;
        settings.useGravity = gravity;
        body = &root.AddComponent<engine::Rigidbody>(settings);
        physicsBody = &root.AddComponent<PlayerPhysicsBody>();
        controller = &root.AddComponent<PlayerController>();
        active = &Module(root, "Active");
        engine::GameObject& off = engine::GameObject::Create("Inactive", &root.transform());
        off.SetActive(false);
        inactive = &off.AddComponent<RecordingModule>();
        inactive->log = &hooks;
        return *controller;
    }

    RecordingModule& Module(engine::GameObject& parent, const char* name)
    {
        engine::GameObject& go = engine::GameObject::Create(name, &parent.transform());
        RecordingModule& module = go.AddComponent<RecordingModule>();
        module.log = &hooks;
        return module;
    }

    /// Launches and holds the given velocity (the launch impulse is left to the modules).
    void LaunchWith(const engine::Vector3& velocity)
    {
        controller->Launch(engine::Vector3::zero);
        body->SetVelocity(velocity);
    }

    std::vector<std::string> hooks;
    engine::BoxCollider* hull = nullptr;
    engine::Rigidbody* body = nullptr;
    PlayerPhysicsBody* physicsBody = nullptr;
    PlayerController* controller = nullptr;
    RecordingModule* active = nullptr;
    RecordingModule* inactive = nullptr;
};

}
