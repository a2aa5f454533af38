/*
 * Tests a dimming layer shared by several users through counted requests. Show returns a handle
 * that holds one request, and disposing of it gives that request back; the layer fades out when
 * the count reaches zero. The tests overlap, repeat, move and drop handles, run frames to let
 * fades finish, then check the count, the content's alpha and the log. The log checks compare
 * exact lines in order, so messages and their counts are part of what is tested.
 */
#include "ui/root/ShadowScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

class ShadowScreenTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        screen = &Create("ShadowScreen");
        content = screen->Content();
    }

    // The batch holds back waking until the content is set. The tests also use this to make a
    // second screen beside the fixture's.
    static ShadowScreen& Create(std::string name)
    {
        engine::CreationBatch batch;
        engine::GameObject& root = engine::GameObject::Create(std::move(name));
        engine::GameObject& contentObject = engine::GameObject::Create("Content", &root.transform());
        ShadowScreen& created = root.AddComponent<ShadowScreen>();
        created.SetContent(&contentObject.AddComponent<engine::CanvasGroup>());
        return created;
    }

    /// Past the 0.5 s fade.
    void Settle() { Frames(40); }

    // Both parts are needed: an active object with zero alpha shows nothing, and neither does an
    // inactive one with alpha left over.
    bool Visible() const { return content->gameObject().activeSelf() && content->alpha() > 0.0f; }

    // Keeps the lines with this component's prefix, in logged order, so messages from other code
    // do not disturb the comparison.
    std::vector<std::string> ShadowLog() const
    {
        std::vector<std::string> lines;
        for (const engine::LogMessage& entry : log->messages)
        {
            if (entry.text.starts_with("[ShadowScreen]"))
                lines.push_back(entry.text);
        }
        return lines;
    }

    ShadowScreen* screen = nullptr;
    engine::CanvasGroup* content = nullptr;
};

TEST_F(ShadowScreenTest, StartsHiddenAsTheOneInstanceKeptAcrossScenes)
{
    EXPECT_EQ(ShadowScreen::Instance(), screen);
    EXPECT_FALSE(content->gameObject().activeSelf());
    EXPECT_EQ(content->alpha(), 0.0f);
    EXPECT_NE(screen->gameObject().scene().name(), engine::GameObject::Create("Probe").scene().name())
        << "a root dimming layer moves to the scene kept across loads";
}

// Two screens ask for the dim at overlapping times and let go in either order: the layer
// fades in once and out only after the second release.
TEST_F(ShadowScreenTest, TheLayerStaysUpUntilTheLastOfOverlappingRequestsIsReleased)
{
    // Both passes use the same screen, so the second also shows that it comes up again after
    // hiding completely.
    for (const bool firstReleasedFirst : {true, false})
    {
        SCOPED_TRACE(firstReleasedFirst ? "released in order" : "released in reverse");
        ShadowScreen::ActionDisposable first = screen->Show();
        Frames(10);
        // Asked for before Settle, while the first request may still be fading in. The alpha must
        // still end at 0.75 and not build up with the number of requests.
        ShadowScreen::ActionDisposable second = screen->Show();
        Settle();
        EXPECT_FLOAT_EQ(content->alpha(), 0.75f);
        EXPECT_EQ(screen->ShowHandlesCount(), 2);

        (firstReleasedFirst ? first : second).Dispose();
        Settle();
        EXPECT_TRUE(Visible());
        (firstReleasedFirst ? second : first).Dispose();
        Settle();
        EXPECT_FALSE(content->gameObject().activeSelf());
        EXPECT_EQ(content->alpha(), 0.0f);
        EXPECT_EQ(screen->ShowHandlesCount(), 0);
    }
}

// A handle released twice (or released, then dropped) gives back one request, not two: the
// second release would take the dim away from another screen still holding it.
TEST_F(ShadowScreenTest, AHandleDisposedTwiceReleasesOnce)
{
    ShadowScreen::ActionDisposable held = screen->Show();
    {
        // This raises the count to 2. The first Dispose brings it back to 1; the second and the
        // end of the scope must leave it there.
        ShadowScreen::ActionDisposable twice = screen->Show();
        twice.Dispose();
        twice.Dispose();
        EXPECT_FALSE(twice.IsOpen());
    }
    Settle();
    EXPECT_EQ(screen->ShowHandlesCount(), 1);
    EXPECT_TRUE(Visible()) << "the other holder keeps the dim";

    // The request travels with the move, so the count stays 1 until the new owner disposes of it.
    ShadowScreen::ActionDisposable moved = std::move(held);
    held.Dispose(); // moved from: holds nothing
    EXPECT_EQ(screen->ShowHandlesCount(), 1);
    moved.Dispose();
    EXPECT_EQ(screen->ShowHandlesCount(), 0);
    // Show logs the count before raising it (0, then 1) and a release logs it before lowering it
    // (2, then 1). Repeated releases add no line, and the hide request follows the release that
    // reaches zero.
    EXPECT_EQ(ShadowLog(), (std::vector<std::string>{
                               "[ShadowScreen] Show, requests count: 0",
                               "[ShadowScreen] Show, requests count: 1",
                               "[ShadowScreen] Decrement Show Counter 2",
                               "[ShadowScreen] Decrement Show Counter 1",
                               "[ShadowScreen] Hide requested",
                           }));
    Settle();
    EXPECT_EQ(ShadowLog().back(), "[ShadowScreen] Hidden");
}

TEST_F(ShadowScreenTest, AnUnbalancedReleaseIsIgnoredWithAWarning)
{
    // Nothing has been shown, so the count is already 0 and must not go negative; otherwise the
    // next Show would bring it only back to 0.
    screen->TryHide();
    EXPECT_EQ(screen->ShowHandlesCount(), 0);
    ASSERT_FALSE(log->messages.empty());
    EXPECT_EQ(log->messages.back().type, engine::LogType::Warning);
    EXPECT_EQ(log->messages.back().text, "[ShadowScreen] Decrement ignored, counter is already 0");

    screen->IncrementShowCounter(); // counted without showing anything
    Settle();
    EXPECT_FALSE(Visible());
    screen->DecrementShowCounter();
    EXPECT_EQ(screen->ShowHandlesCount(), 0);
}

TEST_F(ShadowScreenTest, AShowDuringTheFadeOutFadesBackInAndStaysUp)
{
    // The handle is released in the same statement, so the hide is requested before any frame of
    // the fade in has run.
    screen->Show().Dispose();
    Frames(10); // fading out
    // Keep the handle in a variable: dropping it would give the request back and let the layer
    // fade out.
    ShadowScreen::ActionDisposable again = screen->Show();
    Settle();
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(content->alpha(), 0.75f);
}

TEST_F(ShadowScreenTest, ASecondScreenIsRefusedAndTheFirstStaysInCharge)
{
    ShadowScreen& second = Create("Second");
    EXPECT_EQ(ShadowScreen::Instance(), screen);
    // These checks read the last message, so the refusal must be the final thing logged while the
    // second screen is created.
    ASSERT_FALSE(log->messages.empty());
    EXPECT_EQ(log->messages.back().type, engine::LogType::Error);
    EXPECT_EQ(log->messages.back().text, "[ShadowScreen] A second ShadowScreen on Second: the one on "
                                         "ShadowScreen stays the instance; this one "
                                         "is not used");
    (void)second;
}

}
}
