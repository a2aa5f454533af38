/*
 * Checks dialogs that are answered by a responder function instead of a user, with the callbacks
 * run in the next frame. Each request is also kept in a list, in the order shown. The dialog kind
 * decides what its callback gets: optional text, a yes or no, or nothing at all.
 */
#include "engine/platform/NativeDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using NativeDialogTest = tests::EngineTest;

TEST_F(NativeDialogTest, TheScriptedResponderAnswersInTheNextFrame)
{
    // One responder serves all three kinds. The message falls through to a refused answer, yet its
    // callback still runs, since a message has no choice to report.
    NativeDialog::SetResponder([](const DialogRequest& request) {
        if (request.kind == DialogKind::TextInput)
            return DialogAnswer{true, "1234"};
        return DialogAnswer{request.title == "Reset progress?", {}};
    });
    std::optional<std::string> typed;
    std::optional<bool> confirmed;
    bool closed = false;
    NativeDialog::ShowTextInput("Code", "Enter the code", "0000",
                                [&](std::optional<std::string> t) { typed = t; });
    NativeDialog::ShowConfirm("Reset progress?", "All is lost", "Yes", "No",
                              [&](bool ok) { confirmed = ok; });
    NativeDialog::ShowMessage("Now you are a developer", "Analytics is disabled", "OK",
                              [&] { closed = true; });
    EXPECT_FALSE(typed.has_value());

    Frames(1);
    EXPECT_EQ(typed, "1234");
    EXPECT_EQ(confirmed, true);
    EXPECT_TRUE(closed);
    ASSERT_EQ(NativeDialog::shown().size(), 3u);
    EXPECT_EQ(NativeDialog::shown()[0].placeholder, "0000");
    EXPECT_EQ(NativeDialog::shown()[2].kind, DialogKind::Message);
    EXPECT_EQ(NativeDialog::shown()[2].okButton, "OK");

    // Headless: everything is cancelled.
    NativeDialog::SetResponder(nullptr);
    // Both variables still hold "1234" and true from above, so the checks below prove that the
    // callbacks ran with the cancelled values.
    NativeDialog::ShowTextInput("Code", "", "", [&](std::optional<std::string> t) { typed = t; });
    NativeDialog::ShowConfirm("Sure?", "", "Yes", "No", [&](bool ok) { confirmed = ok; });
    Frames(1);
    EXPECT_FALSE(typed.has_value());
    EXPECT_EQ(confirmed, false);
}

TEST_F(NativeDialogTest, AResponderMayInstallTheNextOneWhileAnswering)
{
    // The capture is large enough to live on the heap, where a freed one would be caught.
    const std::string code(64, '7');
    // The responder replaces itself while it runs and reads its capture afterwards, so the caller
    // has to keep the function alive until it returns.
    NativeDialog::SetResponder([code](const DialogRequest&) {
        NativeDialog::SetResponder(nullptr);
        return DialogAnswer{true, code};
    });
    std::vector<std::optional<std::string>> typed;
    for (int i = 0; i < 2; ++i)
    {
        NativeDialog::ShowTextInput("Code", "", "",
                                    [&](std::optional<std::string> t) { typed.push_back(t); });
        // Running a frame per dialog answers the first before the second is shown: the first gets
        // the code, the second finds no responder and gets nullopt.
        Frames(1);
    }
    EXPECT_EQ(typed, (std::vector<std::optional<std::string>>{code, std::nullopt}));
}

}
}
