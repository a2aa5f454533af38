#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class Graphic;
class Text;

/// A one-line text field. Headless there is no caret or selection: typed text goes to the end
/// and backspace removes the last character (characters are UTF-8 code points).
///
/// Editing: selecting the field while it is interactable (a left press, Select(), or the event
/// system's selection) focuses it, as does ActivateInputField. While focused it takes the
/// selected object's typed text (EventSystem::InjectText). The edit ends, raising onEndEdit once
/// with the text, on the return key ('\n' or '\r' in the typed text), the submit key, deselection
/// (a press elsewhere) or DeactivateInputField; the cancel (back) key puts back the text the edit
/// began with (a change raises onValueChanged), then ends the edit, and uses the event so the
/// screen's back notice does not also fire. Disabling the field ends the edit silently.
///
/// Every change of the text raises onValueChanged with the new text (one notice per typed
/// character that changes it); SetTextWithoutNotify does not. Whatever sets the text, it is
/// filtered as typing would be: control characters and the bytes of broken UTF-8 sequences are
/// dropped, characters the content type refuses are skipped, and the text stops at characterLimit.
///
/// Display: the text component (if set) shows the text; the placeholder (if set) is enabled
/// exactly when the text is empty. A Graphic on the field or below it must catch the pointer.
class InputField : public Selectable, public ISubmitHandler, public ICancelHandler, public ITextInputHandler
{
public:
    enum class ContentType
    {
        /// Any character.
        Standard,
        /// Digits, with a minus sign only as the first character.
        IntegerNumber,
        /// As IntegerNumber plus one decimal separator: the current culture's
        /// (CultureInfo::Current, "." by default).
        DecimalNumber,
    };

    using InputFieldEvent = UiEvent<const std::string&>;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::string& text() const { return _text; }
    /// Filters the text (see the class comment), then raises onValueChanged when it changed.
    void SetText(std::string_view value) { Set(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Set(value, false); }

    /// Code points at most; 0 means no limit. Negative values read as 0. A lower limit cuts the
    /// text (with a notice).
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int value);
    /// Changing it filters the text again (with a notice when that changes it).
    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType value);

    /// Raised with the new text on every change.
    InputFieldEvent& onValueChanged() { return _onValueChanged; }
    /// Raised with the text once when an edit ends (see the class comment).
    InputFieldEvent& onEndEdit() { return _onEndEdit; }

    /// True while editing.
    bool isFocused() const { return _focused; }
    /// Starts an edit (and selects the field) when active and interactable; nothing when already
    /// editing.
    void ActivateInputField();
    /// Ends the edit with onEndEdit; nothing when not editing.
    void DeactivateInputField();

    /// The label that shows the text; null when none.
    Text* textComponent() const { return _textComponent.TryGet(); }
    void SetTextComponent(Text* value);
    /// Shown while the text is empty; null when none.
    Graphic* placeholder() const { return _placeholder.TryGet(); }
    void SetPlaceholder(Graphic* value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void OnTextInput(TextInputEventData& eventData) override;

private:
    /// `text` followed by `character` (one code point), or nothing when the content type or the
    /// limit refuses it.
    bool Accepts(std::string_view text, std::string_view character) const;
    std::string Filter(std::string_view value) const;
    void Set(std::string_view value, bool sendCallback);
    void UpdateLabel();
    /// Ends the edit; with sendCallback raises onEndEdit.
    void EndEdit(bool sendCallback);

    std::string _text;
    std::string _originalText;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    InputFieldEvent _onValueChanged;
    InputFieldEvent _onEndEdit;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;
    bool _focused = false;
};

}
