/*
 * Records each dialog call at once and answers it one frame later. The three Show entry points
 * differ only in the DialogRequest they fill in and in how they unpack the DialogAnswer for their
 * caller. They all go through the file-local Show, which stores the request and posts the answer
 * with PostToNextFrame. The records and the responder share one process-wide state, and the
 * responder is looked up when the answer falls due, so one set after the call still applies.
 */
#include "engine/platform/NativeDialog.h"

#include "engine/core/Statics.h"
#include "engine/platform/detail/NextFrameCalls.h"

namespace engine
{

namespace
{

struct DialogState
{
    NativeDialog::Responder responder;
    std::vector<DialogRequest> shown;
};

ProcessState<DialogState> g_dialogs;

/// Records the request and posts the answer to the next frame.
void Show(DialogRequest request, std::function<void(const DialogAnswer&)> deliver)
{
    // This copy has to be made before the lambda below moves the request away.
    g_dialogs->shown.push_back(request);
    // Ask the responder at answer time, as a player answers after seeing the dialog.
    detail::PostToNextFrame([request = std::move(request), deliver = std::move(deliver)] {
        // Call a copy: a scripted responder may install the next one from inside itself.
        const NativeDialog::Responder responder = g_dialogs->responder;
        // With no responder the default answer stands: confirmed is false, so a confirm gets false
        // and a text input gets nullopt.
        const DialogAnswer answer = responder ? responder(request) : DialogAnswer{};
        deliver(answer);
    });
}

}

void NativeDialog::ShowMessage(std::string title, std::string message, std::string button,
                               std::function<void()> onClosed)
{
    // The answer is ignored, so onClosed runs whether or not the responder confirmed.
    Show(DialogRequest{DialogKind::Message, std::move(title), std::move(message), {}, std::move(button), {}},
         [onClosed = std::move(onClosed)](const DialogAnswer&) {
             if (onClosed)
                 onClosed();
         });
}

void NativeDialog::ShowConfirm(std::string title, std::string message, std::string okButton,
                               std::string cancelButton, std::function<void(bool)> callback)
{
    Show(DialogRequest{DialogKind::Confirm,
                       std::move(title),
                       std::move(message),
                       {},
                       std::move(okButton),
                       std::move(cancelButton)},
         [callback = std::move(callback)](const DialogAnswer& answer) {
             if (callback)
                 callback(answer.confirmed);
         });
}

void NativeDialog::ShowTextInput(std::string title, std::string message, std::string placeholder,
                                 std::function<void(std::optional<std::string>)> callback)
{
    Show(DialogRequest{DialogKind::TextInput, std::move(title), std::move(message), std::move(placeholder),
                       "OK", "Cancel"},
         [callback = std::move(callback)](const DialogAnswer& answer) {
             // Confirming an empty field yields an optional holding "", which the caller can tell
             // from the nullopt of a cancel.
             if (callback)
                 callback(answer.confirmed ? std::optional<std::string>(answer.text) : std::nullopt);
         });
}

void NativeDialog::SetResponder(Responder responder)
{
    g_dialogs->responder = std::move(responder);
}

const std::vector<DialogRequest>& NativeDialog::shown()
{
    return g_dialogs->shown;
}

void NativeDialog::ResetForTests()
{
    g_dialogs.ResetNow();
}

}
