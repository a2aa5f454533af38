/*
 * Drives an Animator through a small state machine and checks its timing, triggers, fades,
 * disabling and warnings. Requests such as Play and SetTrigger are stored and take effect when the
 * animator next advances, so the tests step a frame between asking and looking. Expected times are
 * worked out from the frame length, the state's length and the speeds. The last test builds a
 * controller from JSON instead and checks which faults reject the text and which drop only a
 * transition.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

// Triggers are tested with the same If mode that the JSON test below uses for a Bool parameter.
AnimatorCondition Trigger(std::string name)
{
    return AnimatorCondition{AnimatorConditionMode::If, std::move(name), 0.0f};
}

/// Idle (2 s loop) -> Ride on "Ride"; Idle -> Pick on "Ride" as well (must never fire while
/// the first one takes the trigger); Pick (1 s) back to Idle at its end.
AnimatorController RiderController()
{
    AnimatorController c;
    c.name = "Rider";
    c.parameters = {{"Ride", AnimatorControllerParameterType::Trigger},
                    {"Pick", AnimatorControllerParameterType::Trigger},
                    {"Speed", AnimatorControllerParameterType::Float, 1.0f},
                    {"Fly", AnimatorControllerParameterType::Bool}};
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    // Fields are name, length in seconds, speed, the parameter that multiplies the speed, and
    // loop. Ride is 0.5 s long at speed 2, so with "Speed" at its default of 1 one pass takes 0.25
    // s.
    layer.states = {{"Idle", 2.0f, 1.0f, "", true},
                    {"Ride", 0.5f, 2.0f, "Speed", true},
                    {"Pick", 1.0f, 1.0f, "", false},
                    {"Fly", 1.0f, 1.0f, "", true}};
    // A duration of 0 completes the switch in the frame the trigger is seen, so a test can look at
    // the new state after a single frame.
    AnimatorStateTransition toRide{"Idle", "Ride", {Trigger("Ride")}};
    toRide.duration = 0.0f;
    AnimatorStateTransition alsoOnRide{"Idle", "Pick", {Trigger("Ride")}};
    // An empty source means the transition can start from whichever state is current, which is how
    // Pick is reached from Ride.
    AnimatorStateTransition pick{"", "Pick", {Trigger("Pick")}};
    pick.duration = 0.0f;
    // Has no conditions, so the exit time alone lets it go: 1.0 is the end of Pick's single pass.
    AnimatorStateTransition pickEnd{"Pick", "Idle", {}};
    pickEnd.hasExitTime = true;
    pickEnd.exitTime = 1.0f;
    pickEnd.duration = 0.0f;
    // Order matters: toRide stands before alsoOnRide, so it is tried first and uses up the trigger
    // they share.
    layer.transitions = {toRide, alsoOnRide, pick, pickEnd};
    c.layers.push_back(layer);
    return c;
}

class AnimatorTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        animator = &GameObject::Create("Rider").AddComponent<Animator>();
        animator->SetController(RiderController());
    }

    // IsName accepts the short name as well as the one with the layer in front. While a fade runs,
    // the current state is still the one being left.
    bool InState(std::string_view name) const
    {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(name);
    }

    // Owned by the game object created in SetUp.
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalisedTimeAdvancesByFrameTimeOverLengthTimesSpeeds)
{
    // Ten frames of 0.1 s make 1 s, half of Idle's 2 s.
    Frames(10, 0.1f);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_TRUE(InState("Base Layer.Idle"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);

    // Ride: length 0.5 s, state speed 2, speed parameter 1.5, animator speed 0.5.
    animator->Play("Ride");
    animator->SetFloat("Speed", 1.5f);
    animator->SetSpeed(0.5f);
    Frames(1, 0.1f);
    EXPECT_TRUE(InState("Ride"));
    // Works out to 0.3: the 0.1 s frame times 0.5, 2 and 1.5 is 0.15 s of animation, over a length
    // of 0.5 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f * 0.5f * 2.0f * 1.5f / 0.5f,
                1e-4f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, 1.5f);

    // Scaled time by default, real time when asked.
    Time::SetTimeScale(0.0f);
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // The time scale is still 0, so any progress from here must come from unscaled time.
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Frames(1, 0.1f);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTest, ATriggerFiresExactlyOneTransitionAndIsConsumed)
{
    animator->SetTrigger(Animator::StringToHash("Ride"));
    EXPECT_TRUE(InState("Idle")); // requests and triggers act in the Animators stage
    Frames(1);
    EXPECT_TRUE(InState("Ride"));
    EXPECT_FALSE(animator->IsInTransition(0));

    // The trigger was spent: back in Idle, nothing fires again (Pick would take it).
    animator->Play("Idle");
    Frames(5);
    EXPECT_TRUE(InState("Idle"));

    // A trigger that no transition of the current state tests waits until one does.
    animator->Play("Ride");
    // No transition leaves Ride on this trigger, so it stays set while Ride plays on.
    animator->SetTrigger("Ride");
    Frames(3);
    EXPECT_TRUE(InState("Ride"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f / 60.0f * 2.0f / 0.5f);
    // Idle is entered and the waiting trigger fires within the same frame, so the state seen
    // afterwards is Ride again.
    animator->Play("Idle");
    Frames(1);
    EXPECT_TRUE(InState("Ride"));

    animator->SetTrigger("Pick");
    Frames(1);
    EXPECT_TRUE(InState("Pick"));
    // 70 frames of 1/60 s are about 1.17 s, enough to pass the end of Pick.
    Frames(70); // Pick lasts 1 s, then leaves at its exit time
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(AnimatorTest, CrossFadeBlendsForItsDurationThenReachesTheTarget)
{
    Frames(4, 0.125f); // Idle at 0.25
    animator->CrossFade("Fly", 0.25f); // a quarter of Idle's 2 s: four frames
    Frames(1, 0.125f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(InState("Idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Fly"));
    // Frames two and three of the four; the next one completes 0.5 s and ends the fade.
    Frames(2, 0.125f);
    EXPECT_TRUE(animator->IsInTransition(0));
    Frames(1, 0.125f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(InState("Fly"));
    // Fly has been running since the fade began: 0.5 s of its 1 s length. With the fade over there
    // is no next state, which reads as hash 0.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);

    // Here the duration and offset are in seconds, not shares of a state's length: 0.25 s is two
    // frames, and Idle ends at (0.5 + 0.25) / 2 = 0.375.
    animator->CrossFadeInFixedTime("Idle", 0.25f, 0, 0.5f); // two frames, Idle starting 0.5 s in
    Frames(1, 0.125f);
    EXPECT_TRUE(animator->IsInTransition(0));
    Frames(1, 0.125f);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, (0.5f + 0.25f) / 2.0f);
}

TEST_F(AnimatorTest, DisablingReturnsToDefaultsUnlessKeptAndStopsAdvancing)
{
    animator->SetBool("Fly", true);
    animator->Play("Fly");
    Frames(2, 0.1f);
    animator->SetEnabled(false);
    Frames(2, 0.1f);
    // By default, disabling puts both the state and the parameters back to their defaults, and the
    // two frames stepped since then do not advance Idle.
    EXPECT_TRUE(InState("Idle"));
    EXPECT_FALSE(animator->GetBool("Fly"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    animator->SetKeepAnimatorStateOnDisable(true);
    animator->SetEnabled(true);
    animator->Play("Fly");
    Frames(2, 0.1f);
    animator->SetEnabled(false);
    EXPECT_TRUE(InState("Fly"));
    animator->Update(0.5f); // manual advance works while disabled
    // Two frames of 0.1 s and the manual 0.5 s add up to 0.7 of Fly's 1 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f + 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesWarnAndChangeNothing)
{
    LogRecorder log;
    animator->SetFloat("Fly", 3.0f);
    animator->SetTrigger("Jump");
    animator->Play("Swim");
    // The request from Play is handled when the animator next advances, so its warning needs this
    // frame. The layer in the message is -1 because the call named none.
    Frames(1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator Rider: SetFloat: parameter Fly is a Bool"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator Rider: SetTrigger: parameter Jump does not exist"));
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "Animator Rider: Play: state Swim could not be found in layer -1"));
    EXPECT_FALSE(animator->GetBool("Fly"));
    EXPECT_TRUE(InState("Idle"));
    EXPECT_TRUE(animator->HasParameter("Fly", AnimatorControllerParameterType::Bool));
    EXPECT_FALSE(animator->HasParameter("Fly", AnimatorControllerParameterType::Trigger));
}

using AnimatorControllerTest = tests::EngineTest;

TEST_F(AnimatorControllerTest, ReadsTheJsonFormAndDropsBrokenTransitions)
{
    // The "*" source is read as an empty `from`. The second transition tests a parameter that is
    // not declared; parsing accepts it, and it is dropped when the controller is handed to an
    // animator.
    const auto controller = AnimatorController::FromJson(R"({
        "name": "Bird",
        "parameters": [{"name": "Fly", "type": "Bool"}, {"name": "Count", "type": "Int", "default": 2}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
            "states": [{"name": "Idle", "length": 1.5, "loop": true}, {"name": "Fly", "length": 0.5}],
            "transitions": [
                {"from": "*", "to": "Fly", "conditions": [{"parameter": "Fly", "mode": "If"}], "duration": 0},
                {"from": "Idle", "to": "Fly", "conditions": [{"parameter": "Missing"}]}
            ]}]
    })");
    ASSERT_TRUE(controller.has_value());
    ASSERT_EQ(controller->layers.size(), 1u);
    EXPECT_EQ(controller->parameters[1].defaultInt, 2);
    EXPECT_EQ(controller->layers[0].states[0].length, 1.5f);
    EXPECT_TRUE(controller->layers[0].states[0].loop);
    EXPECT_TRUE(controller->layers[0].transitions[0].from.empty());

    // Starts recording after the parse, so the single error counted below comes from
    // SetController.
    LogRecorder log;
    GameObject& bird = GameObject::Create("Bird");
    Animator& animator = bird.AddComponent<Animator>();
    animator.SetController(*controller);
    EXPECT_EQ(log.Count(LogType::Error), 1u); // the transition testing "Missing"
    animator.SetBool("Fly", true);
    // A step of zero seconds still evaluates transitions, and with a duration of 0 the switch to
    // Fly is complete at once.
    animator.Update(0.0f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Fly"));

    // In order: a root that is not an object, a state without a name, layers that are not a list,
    // an unknown parameter type, an Int default beyond the range of int, and text as a Float
    // default. Each must reject the whole controller with exactly one error.
    for (const char* broken :
         {"[1, 2]", "{\"layers\": [{\"states\": [{\"length\": 1}]}]}", "{\"layers\": 3}",
          "{\"parameters\": [{\"name\": \"x\", \"type\": \"Quaternion\"}]}",
          "{\"parameters\": [{\"name\": \"n\", \"type\": \"Int\", \"default\": 1e20}]}",
          "{\"parameters\": [{\"name\": \"f\", \"type\": \"Float\", \"default\": \"fast\"}]}"})
    {
        // Cleared for each text, so an error from the one before is not counted again.
        log.Clear();
        EXPECT_FALSE(AnimatorController::FromJson(broken, "broken").has_value()) << broken;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << broken;
    }
}

}
}
