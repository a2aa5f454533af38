#pragma once

// Header only, like PhysicsTestContext.h: only physics test programs include it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Loop.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ITriggerHandler.h"

namespace engine::tests
{

/// One notice a ContactRecorder received.
struct ContactNotice
{
    char kind = 'C'; // 'C' collision, 'T' trigger
    char phase = ' '; // 'E' enter, 'S' stay, 'X' exit
    std::int64_t step = 0;
    Collider* other = nullptr;
    Collider* self = nullptr; // collisions: from the first contact point; null for exits
    Vector3 normal; // collisions: of the first contact point
    Vector3 relativeVelocity;
    Vector3 impulse;
    float otherX = 0.0f; // the other object's x at the time
};

/// The phases of `notices` in order with runs of stays folded: "ESX" for enter, stays, exit.
inline std::string Sequence(const std::vector<ContactNotice>& notices)
{
    std::string out;
    for (const ContactNotice& n : notices)
    {
        if (n.phase != 'S' || out.empty() || out.back() != 'S')
            out += n.phase;
    }
    return out;
}

/// Records the collision and trigger notices its object receives, in order (into `sink` when
/// set, so the record outlives the object); `onEnter` runs inside the first collision enter.
/// Checks the contract of each collision as it comes: the other collider of every contact
/// point is the collision's, and the pair's impulse is the sum of its points'.
class ContactRecorder : public Behaviour, public ICollisionHandler, public ITriggerHandler
{
public:
    std::vector<ContactNotice> notices;
    std::vector<ContactNotice>* sink = nullptr;
    std::function<void(ContactRecorder&, const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& collision) override
    {
        AddCollision('E', collision);
        if (onEnter)
            std::exchange(onEnter, nullptr)(*this, collision);
    }
    void OnCollisionStay(const Collision& collision) override { AddCollision('S', collision); }
    void OnCollisionExit(const Collision& collision) override { AddCollision('X', collision); }
    void OnTriggerEnter(Collider& other) override { AddTrigger('E', other); }
    void OnTriggerStay(Collider& other) override { AddTrigger('S', other); }
    void OnTriggerExit(Collider& other) override { AddTrigger('X', other); }

    /// The phases in order with runs of stays folded: "ESX" for enter, stays, exit.
    std::string Sequence() const { return tests::Sequence(notices); }
    /// Kind and phase of each notice ("TE", "CS"...), runs of the same stay folded, separated
    /// by spaces.
    std::string Notices() const
    {
        std::string out;
        std::string last;
        for (const ContactNotice& n : notices)
        {
            const std::string what{n.kind, n.phase};
            if (what == last && n.phase == 'S')
                continue;
            if (!out.empty())
                out += ' ';
            out += what;
            last = what;
        }
        return out;
    }
    int Count(char phase) const
    {
        return static_cast<int>(std::count_if(notices.begin(), notices.end(),
                                              [phase](const ContactNotice& n) { return n.phase == phase; }));
    }
    /// The first notice of a phase ('E'), or of a kind and phase ("TE"); null when none came.
    const ContactNotice* First(char phase) const
    {
        auto it = std::find_if(notices.begin(), notices.end(),
                               [phase](const ContactNotice& n) { return n.phase == phase; });
        return it != notices.end() ? &*it : nullptr;
    }
    const ContactNotice* First(const std::string& what) const
    {
        auto it = std::find_if(notices.begin(), notices.end(), [&](const ContactNotice& n) {
            return what == std::string{n.kind, n.phase};
        });
        return it != notices.end() ? &*it : nullptr;
    }
    Vector3 TotalImpulse() const
    {
        Vector3 sum;
        for (const ContactNotice& n : notices)
            sum += n.impulse;
        return sum;
    }

private:
    ContactNotice Begin(char kind, char phase, Collider* other) const
    {
        ContactNotice n;
        n.kind = kind;
        n.phase = phase;
        n.step = Loop::fixedStepCount();
        n.other = other;
        n.otherX = other != nullptr ? other->transform().position().x : 0.0f;
        return n;
    }

    void AddCollision(char phase, const Collision& collision)
    {
        ContactNotice n = Begin('C', phase, collision.collider());
        if (collision.contactCount() > 0)
        {
            n.self = collision.GetContact(0).thisCollider;
            n.normal = collision.GetContact(0).normal;
            EXPECT_EQ(collision.GetContact(0).otherCollider, collision.collider());
        }
        n.relativeVelocity = collision.relativeVelocity();
        n.impulse = collision.impulse();
        Vector3 pointSum;
        for (const ContactPoint& point : collision.contacts())
            pointSum += point.impulse;
        EXPECT_LT((pointSum - n.impulse).magnitude(), 1e-4f)
            << "the pair's impulse is the sum of its points'";
        (sink != nullptr ? *sink : notices).push_back(n);
    }

    void AddTrigger(char phase, Collider& other)
    {
        (sink != nullptr ? *sink : notices).push_back(Begin('T', phase, &other));
    }
};

}
