/*
 * Checks how a state machine drives its current state, using states that write each call they
 * receive into one shared journal. The fixture owns that journal, two states and a machine with no
 * state yet; a test switches states, ticks, then compares the journal with the expected sequence
 * of calls. Since the journal keeps order, it proves both which state was called and that the exit
 * precedes the enter.
 */
#include "foundation/toolkit/StateMachine.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/toolkit/StateContext.h"

namespace snowsling::tests
{
namespace
{

struct AimContext : StateContext
{
    int target = 0;
};

/// Logs every call as "<name>.<call>" into a shared journal; Enter records the context's target.
class Probe : public IState
{
public:
    Probe(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}

    std::function<void()> onEnter;

    void Enter(StateContext* context) override
    {
        const auto* aim = dynamic_cast<AimContext*>(context);
        _journal.push_back(_name + ".Enter(" + (aim != nullptr ? std::to_string(aim->target) : "none") + ")");
        // The hook runs after the Enter entry is written, so a state change made inside it is
        // journalled behind this state's own Enter.
        if (onEnter)
            onEnter();
    }
    void Exit() override { _journal.push_back(_name + ".Exit"); }
    void Tick(float deltaTime) override
    {
        _journal.push_back(_name + ".Tick(" + std::to_string(deltaTime) + ")");
    }
    void PhysicsTick(float fixedDeltaTime) override
    {
        _journal.push_back(_name + ".PhysicsTick(" + std::to_string(fixedDeltaTime) + ")");
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

class StateMachineTest : public ::testing::Test
{
protected:
    // Declared ahead of the probes, which keep a reference to it: members are built in this order
    // and destroyed in reverse, so the journal outlives both.
    std::vector<std::string> journal;
    Probe idle{"Idle", journal};
    Probe aim{"Aim", journal};
    StateMachine<Probe> machine;
};

TEST_F(StateMachineTest, AFreshMachineOnlyEntersAndForwardsTheWorkToItsState)
{
    machine.Tick(0.5f); // no state: nothing happens
    AimContext context;
    context.target = 7;
    machine.SetState(&aim, &context);
    machine.Tick(0.25f);
    machine.PhysicsTick(0.02f);

    EXPECT_EQ(machine.CurrentState(), &aim);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Aim.Enter(7)", "Aim.Tick(0.250000)", "Aim.PhysicsTick(0.020000)"}));
}

TEST_F(StateMachineTest, ChangingStatesExitsTheOldOneFirst)
{
    struct Case
    {
        const char* what;
        Probe* next;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"another state", &aim, {"Idle.Exit", "Aim.Enter(none)"}},
        {"the same state", &idle, {"Idle.Exit", "Idle.Enter(none)"}},
        {"no state", nullptr, {"Idle.Exit"}},
    };
    for (const Case& c : cases)
    {
        machine.SetCurrentState(&idle); // no Exit or Enter
        journal.clear();
        machine.SetState(c.next, nullptr);
        machine.Tick(1.0f);
        machine.PhysicsTick(1.0f);
        // With a next state the two ticks append their own entries after the switch, so only the
        // first two are compared. With none, the whole journal must match.
        if (c.next == nullptr)
            EXPECT_EQ(journal, c.expected) << c.what; // idle: the ticks did nothing
        else
            EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 2), c.expected) << c.what;
        EXPECT_EQ(machine.CurrentState(), c.next) << c.what;
    }
}

TEST_F(StateMachineTest, AStateThatChangesStateFromItsEnterHandsOverAtOnce)
{
    // The nested call runs inside the outer SetState: Idle logs its Enter, then its Exit, then Aim
    // enters. When the outer call returns it must leave Aim current, and the later tick reaches
    // Aim alone.
    idle.onEnter = [&] {
        EXPECT_EQ(machine.CurrentState(), &idle); // already current while it enters
        machine.SetState(&aim, nullptr);
    };
    machine.SetState(&idle, nullptr);
    machine.Tick(1.0f);

    EXPECT_EQ(machine.CurrentState(), &aim);
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.Enter(none)", "Idle.Exit", "Aim.Enter(none)",
                                                 "Aim.Tick(1.000000)"}));
}

}
}
