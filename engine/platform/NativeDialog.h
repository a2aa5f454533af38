#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

enum class DialogKind
{
    Message,
    Confirm,
    TextInput
};

struct DialogRequest
{
    DialogKind kind = DialogKind::Message;
    std::string title;
    std::string message;
    /// Text input only: the hint shown in the empty field.
    std::string placeholder;
    std::string okButton;
    /// Empty for a message dialog.
    std::string cancelButton;
};

struct DialogAnswer
{
    /// The OK button (a message dialog is closed either way).
    bool confirmed = false;
    /// Text input only: what was typed.
    std::string text;
};

/// The platform's modal dialogs, answered by a responder: a test's script, or headless the
/// built-in one that cancels everything. Every request is recorded. Answers arrive in the
/// next frame's Update stage, never inside the Show call. Reset by ResetAllStatics.
struct NativeDialog
{
    using Responder = std::function<DialogAnswer(const DialogRequest&)>;

    /// One button; `onClosed` (optional) runs when it is dismissed.
    static void ShowMessage(std::string title, std::string message, std::string button = "OK",
                            std::function<void()> onClosed = {});
    /// `callback(true)` for OK, false for cancel.
    static void ShowConfirm(std::string title, std::string message, std::string okButton,
                            std::string cancelButton, std::function<void(bool)> callback);
    /// `callback(text)` when confirmed, empty when cancelled.
    static void ShowTextInput(std::string title, std::string message, std::string placeholder,
                              std::function<void(std::optional<std::string>)> callback);

    /// Null restores the headless responder (cancel).
    static void SetResponder(Responder responder);
    static const std::vector<DialogRequest>& shown();

    static void ResetForTests();
};

}
