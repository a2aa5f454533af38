/*
 * Edits a line of text and keeps a label and a placeholder in step with it. Typed characters and
 * assigned values both pass through Accepts, one code point at a time, before they reach _text.
 * _focused marks an edit in progress: ActivateInputField sets it and saves the text for a cancel,
 * and EndEdit clears it and can notify listeners. Listeners may change or free the field, so
 * handlers that go on after a notice hold a Ref and check it first.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/core/text/Culture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine
{
namespace
{
using Utf8::IsContinuation;

/// Bytes of the UTF-8 sequence that starts at `at`: 1 for a stray byte or for a lead byte
/// whose continuation bytes are missing, so a broken sequence never swallows the characters
/// after it.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // The high bits of the lead byte give the length: 0xE2 masked with 0xF0 is 0xE0, so 3 bytes.
    if ((lead & 0xE0u) == 0xC0u)
        length = 2;
    else if ((lead & 0xF0u) == 0xE0u)
        length = 3;
    else if ((lead & 0xF8u) == 0xF0u)
        length = 4;
    if (length > text.size() - at)
        return 1;
    for (std::size_t i = 1; i < length; ++i)
    {
        if (!IsContinuation(text[at + i]))
            return 1;
    }
    return length;
}

/// A one-byte "character" at or above 0x80 is a broken sequence, not text.
bool IsMalformed(std::string_view character)
{
    return character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80u;
}

/// Removes the last code point; false when the text is empty.
bool PopCodePoint(std::string& text)
{
    if (text.empty())
        return false;
    // Drops the continuation bytes, then their lead byte, so a two-byte character goes as a whole.
    // The second check is needed because stray continuation bytes alone can empty the string.
    while (!text.empty() && IsContinuation(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
    return true;
}

bool IsControl(std::string_view character)
{
    if (character.size() != 1)
        return false;
    const auto c = static_cast<unsigned char>(character[0]);
    return c < 0x20u || c == 0x7Fu;
}

bool IsDigit(std::string_view character)
{
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

/// Calls `visit(codePoint)` for each code point of the text, while it returns true.
template <typename F>
void ForEachCodePoint(std::string_view text, F&& visit)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = SequenceLength(text, at);
        if (!visit(text.substr(at, length)))
            return;
        // The length is at least 1, so the loop always moves forward, even over broken bytes.
        at += length;
    }
}
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable()
{
    // Ends the edit without a notice. A deselection that follows finds _focused already false and
    // sends none either.
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::Update()
{
    Selectable::Update();
    // A canvas group switched off above ends the edit, as deselection would.
    if (_focused && !IsInteractable())
        EndEdit(true);
}

// Judges a character as if appended to the given text, so the answer depends on what is already
// there.
bool InputField::Accepts(std::string_view text, std::string_view character) const
{
    if (character.empty() || IsControl(character) || IsMalformed(character))
        return false;
    // The limit counts code points, not bytes; 0 means no limit.
    if (_characterLimit > 0 && Utf8::CodePointCount(text) >= static_cast<std::size_t>(_characterLimit))
        return false;
    switch (_contentType)
    {
    case ContentType::Standard:
        return true;
    case ContentType::DecimalNumber:
    {
        // One separator is allowed, in the current culture's form; other characters fall through
        // to the integer rules. With "." as separator, "-1.5" passes, but a second "." is refused.
        const std::string_view separator = CultureInfo::Current().NumberFormat().NumberDecimalSeparator;
        if (character == separator)
            return text.find(separator) == std::string_view::npos;
        [[fallthrough]];
    }
    case ContentType::IntegerNumber:
        if (character == "-")
            return text.empty();
        return IsDigit(character);
    }
    return false;
}

// Checks each character against the result so far, not the whole input: for integers "1-2" becomes
// "12", since the minus is no longer first.
std::string InputField::Filter(std::string_view value) const
{
    std::string result;
    result.reserve(value.size());
    ForEachCodePoint(value, [&](std::string_view character) {
        if (Accepts(result, character))
            result += character;
        return true;
    });
    return result;
}

void InputField::Set(std::string_view value, bool sendCallback)
{
    // Filtering comes before the comparison, so a value that reduces to the current text causes no
    // notice. It also builds a new string, which lets callers pass _text itself.
    std::string filtered = Filter(value);
    if (filtered == _text)
        return;
    _text = std::move(filtered);
    UpdateLabel();
    if (sendCallback)
    {
        // A copy: a listener may set the text again.
        const std::string notice = _text;
        _onValueChanged.Invoke(notice);
    }
}

void InputField::SetCharacterLimit(int value)
{
    value = std::max(0, value);
    if (_characterLimit == value)
        return;
    _characterLimit = value;
    // Applies the new limit to the existing text: going from 5 to 3 turns "hello" into "hel" and
    // notifies. Text that still fits stays silent.
    Set(_text, true);
}

void InputField::SetContentType(ContentType value)
{
    if (_contentType == value)
        return;
    _contentType = value;
    Set(_text, true);
}

void InputField::SetTextComponent(Text* value)
{
    _textComponent = value;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* value)
{
    _placeholder = value;
    UpdateLabel();
}

void InputField::UpdateLabel()
{
    // Writes to the label and the placeholder only when something differs, and skips either one if
    // its reference gives null.
    if (Text* label = _textComponent.TryGet(); label != nullptr && label->text() != _text)
        label->SetText(_text);
    if (Graphic* placeholder = _placeholder.TryGet();
        placeholder != nullptr && placeholder->enabled() != _text.empty())
        placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField()
{
    if (_focused || !IsActive() || !IsInteractable())
        return;
    // Set before Select(), so an OnSelect raised by it returns at the check above instead of
    // starting the edit twice.
    _focused = true;
    _originalText = _text;
    if (EventSystem::currentSelectedGameObject() != &gameObject())
        Select();
}

void InputField::DeactivateInputField()
{
    EndEdit(true);
}

void InputField::EndEdit(bool sendCallback)
{
    if (!_focused)
        return;
    // Cleared before the notice, so a listener that deselects or deactivates the field doesn't
    // trigger a second one.
    _focused = false;
    if (sendCallback)
    {
        const std::string notice = _text;
        _onEndEdit.Invoke(notice);
    }
}

void InputField::OnPointerDown(PointerEventData& eventData)
{
    // Selecting deselects the field being edited, whose end-edit listeners may free this one.
    const Ref<InputField> self(this);
    Selectable::OnPointerDown(eventData);
    if (self.TryGet() == nullptr)
        return;
    // Pressing the field that stays selected after an edit ended starts the next one.
    if (eventData.button == PointerEventData::InputButton::Left)
        ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData)
{
    // An end-edit listener may free the field, so the base call needs this check.
    const Ref<InputField> self(this);
    EndEdit(true);
    if (self.TryGet() != nullptr)
        Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData& eventData)
{
    (void)eventData;
    if (_focused)
        EndEdit(true);
    else
        ActivateInputField();
}

void InputField::OnCancel(BaseEventData& eventData)
{
    if (!_focused)
        return;
    // The event is used only while editing; otherwise it is left unused.
    eventData.Use();
    const Ref<InputField> self(this);
    // Restored before the edit ends, so end-edit listeners receive the original text. If "abc" was
    // changed to "abcd", both notices carry "abc".
    Set(_originalText, true);
    if (self.TryGet() != nullptr)
        EndEdit(true);
}

void InputField::OnTextInput(TextInputEventData& eventData)
{
    const Ref<InputField> self(this);
    ForEachCodePoint(eventData.text, [&](std::string_view character) {
        // Listeners may end the edit or free the field (an immediate scene load).
        if (self.TryGet() == nullptr || !_focused)
            return false;
        // Must come before Accepts, which refuses control characters. The rest of the event's text
        // is dropped: "ab\ncd" adds "ab" and ends the edit.
        if (character == "\n" || character == "\r")
        {
            EndEdit(true);
            return false;
        }
        if (character == "\b")
        {
            // Backspace on empty text changes nothing, so it sends no notice, and the following
            // characters are still read.
            if (!PopCodePoint(_text))
                return true;
        }
        else if (Accepts(_text, character))
        {
            _text += character;
        }
        else
        {
            return true;
        }
        // Listeners hear of each accepted character separately, after the label shows it: typing
        // "ab" in one event sends two notices.
        UpdateLabel();
        const std::string notice = _text;
        _onValueChanged.Invoke(notice);
        return true;
    });
}

}
