/*
 * Drives a text field through injected pointer, text, submit and cancel events and checks its
 * text, focus and notices. Input goes to EventSystem, which passes it to the selected field; the
 * field filters it, updates its label and placeholder, and raises onValueChanged for each change
 * and onEndEdit when an edit finishes. The fixture's listeners append those notices to two lists,
 * so the tests compare whole sequences and catch extra or missing calls. Order matters within a
 * test, since focus, text and the lists carry over from one step to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInspector.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace engine
{
namespace
{

/// A field "Canvas/Field" with a background, a label and a placeholder, recording its notices.
class InputFieldTest : public tests::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The field covers x 100 to 500 and y 100 to 180. The tests click at (200, 120) to hit it
        // and at (900, 900) to miss it.
        GameObject& node = Box("Field", canvas->transform(), Rect(100, 100, 400, 80));
        node.AddComponent<Image>();
        label = &Box("Text", node.transform(), Rect(0, 0, 400, 80)).AddComponent<Text>();
        placeholder = &Box("Placeholder", node.transform(), Rect(0, 0, 400, 80)).AddComponent<Text>();
        placeholder->SetText("Enter code");
        field = &node.AddComponent<InputField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit().AddListener([this](const std::string& t) { ends.push_back(t); });
    }

    using Texts = std::vector<std::string>;

    // Plain pointers into nodes of the canvas tree; they dangle once the scene is replaced, as the
    // last test does.
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    Texts changes;
    Texts ends;
};

TEST_F(InputFieldTest, ClickFocusesTypingNotifiesPerCharacterAndReturnEndsTheEdit)
{
    EventSystem::InjectText("ignored"); // nothing selected
    ASSERT_TRUE(EventSystem::Click("Canvas/Field"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &field->gameObject());

    // Each character is applied and notified by itself, backspace included: "1", "12", back to
    // "1", then "13".
    EventSystem::InjectText("12\b3");
    EXPECT_EQ(changes, (Texts{"1", "12", "1", "13"}));
    EXPECT_EQ(label->text(), "13");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_TRUE(ends.empty());

    EventSystem::InjectText("4\n5"); // what follows the return key is dropped
    EXPECT_EQ(field->text(), "134");
    EXPECT_EQ(ends, (Texts{"134"}));
    EXPECT_FALSE(field->isFocused());
    // The return key ended the edit, so this character is dropped although the field is still
    // selected.
    EventSystem::InjectText("6");
    EventSystem::InjectSubmit(); // not editing: the submit key starts an edit
    EXPECT_TRUE(field->isFocused());
    EventSystem::InjectSubmit(); // editing: it ends it
    EXPECT_EQ(field->text(), "134");
    EXPECT_EQ(ends, (Texts{"134", "134"}));

    // A press on the field that stayed selected starts the next edit; backspace past the
    // start does nothing; a press elsewhere ends the edit.
    EventSystem::InjectClick(Vector2(200, 120));
    // The text is "134", so three backspaces notify "13", "1" and "", and the fourth changes
    // nothing and stays silent.
    EventSystem::InjectText("\b\b\b\b");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    EventSystem::InjectClick(Vector2(900, 900));
    EXPECT_FALSE(field->isFocused());
    // An edit that ends on an empty text is reported too.
    EXPECT_EQ(ends, (Texts{"134", "134", ""}));
    EXPECT_EQ(changes, (Texts{"1", "12", "1", "13", "134", "13", "1", ""}));
}

TEST_F(InputFieldTest, SetTextNotifiesOnChangeAndWithoutNotifyDoesNot)
{
    field->SetTextWithoutNotify("15");
    EXPECT_EQ(field->text(), "15");
    // Skipping the notice does not skip the display: label and placeholder still follow the text.
    EXPECT_EQ(label->text(), "15");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_TRUE(changes.empty());
    field->SetText("15");
    EXPECT_TRUE(changes.empty());
    field->SetText("0.2");
    EXPECT_EQ(changes, (Texts{"0.2"}));
    field->SetText("line\none"); // one line: control characters are dropped
    EXPECT_EQ(field->text(), "lineone");
    EXPECT_TRUE(ends.empty()); // no edit ran
}

TEST_F(InputFieldTest, ContentTypeAndCharacterLimitFilterTypingAndSetText)
{
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    field->ActivateInputField();
    // "-" passes only as the first character, so the second one goes, as do "a" and ".". After
    // "-123" the limit of 4 is reached and "456" is refused. Refused characters raise no notice.
    EventSystem::InjectText("-1a-2.3456");
    EXPECT_EQ(field->text(), "-123");
    EXPECT_EQ(changes, (Texts{"-", "-1", "-12", "-123"}));
    // Filtering comes before the limit: "x" uses up no room, so four digits remain.
    field->SetText("98x7654");
    EXPECT_EQ(field->text(), "9876");

    // UTF-8 counts by code point.
    field->SetContentType(InputField::ContentType::Standard);
    field->SetText("\xC3\xA9t\xC3\xA9 2024"); // "été 2024"
    // Four code points fill the limit although they take six bytes; the backspace below then
    // removes the space.
    EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 ");
    EventSystem::InjectText("\b");
    EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9");

    // Decimals take the current culture's separator, once.
    CultureInfo::SetCurrent(CultureInfo::Get("de-DE"));
    // A limit of 0 means no limit; the seven characters accepted below would not fit in 4.
    field->SetCharacterLimit(0);
    field->SetContentType(InputField::ContentType::DecimalNumber);
    // Changing the content type filters the text already there, and no character of "été" is
    // allowed in a decimal.
    EXPECT_EQ(field->text(), "");
    // In German the comma is the separator: the point is dropped, the first comma stays and the
    // second goes.
    field->SetText("-1.5,25,3");
    EXPECT_EQ(field->text(), "-15,253");
    // The current culture is shared by the whole process, so it must be put back before other
    // tests run.
    CultureInfo::ResetForTests();
}

TEST_F(InputFieldTest, BrokenUtf8IsSkippedWithoutSwallowingTheCharactersAfterIt)
{
    struct Case
    {
        const char* typed;
        const char* text;
    };
    // The literals are split because a hex escape takes in every hex digit after it: "\xE2bc"
    // would be read as one oversized escape.
    const Case cases[] = {
        {"a\xE2"
         "bc",
         "abc"}, // a lead byte cut short before ASCII
        {"\x80"
         "x\xBF",
         "x"}, // stray continuation bytes
        {"\xF0\x9F"
         "d",
         "d"}, // a four-byte lead with only one continuation
        {"\xC3\xA9\xC3", "\xC3\xA9"}, // a whole code point, then a lead at the very end
    };
    field->ActivateInputField();
    for (const Case& c : cases)
    {
        // Typing adds to the text, so each case starts from an empty one; SetText below replaces
        // it and needs no clearing.
        field->SetTextWithoutNotify("");
        EventSystem::InjectText(c.typed);
        EXPECT_EQ(field->text(), c.text) << "typed " << testing::PrintToString(std::string(c.typed));
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.text) << "set " << testing::PrintToString(std::string(c.typed));
    }
}

TEST_F(InputFieldTest, CancelPutsBackTheTextEndsTheEditAndKeepsTheBackNotice)
{
    int backs = 0;
    Connection connection = EventSystem::backPressed().Connect([&backs] { ++backs; });
    field->SetTextWithoutNotify("1000");
    ASSERT_TRUE(EventSystem::Click("Canvas/Field"));
    EventSystem::InjectText("\b\b\b\b7");
    EXPECT_EQ(field->text(), "7");
    // Drops the notices of typing so that the list holds just what cancelling raises.
    changes.clear();

    EventSystem::InjectCancel();
    // Cancel returns to the text held when the edit began, notifies that as one change and as the
    // end of the edit, and uses up the key: no back notice goes out.
    EXPECT_EQ(field->text(), "1000");
    EXPECT_EQ(changes, (Texts{"1000"}));
    EXPECT_EQ(ends, (Texts{"1000"}));
    EXPECT_EQ(backs, 0);

    EventSystem::InjectCancel(); // not editing any more: the screen goes back
    EXPECT_EQ(backs, 1);
}

TEST_F(InputFieldTest, NotInteractableOrDisabledFieldsTakeNoTextAndEndSilently)
{
    field->SetInteractable(false);
    // Both ways into an edit, the click and the direct call, are refused while the field is not
    // interactable.
    EventSystem::InjectClick(Vector2(200, 120));
    EXPECT_FALSE(field->isFocused());
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());

    field->SetInteractable(true);
    field->ActivateInputField();
    EXPECT_TRUE(field->isFocused());
    EventSystem::InjectText("ab");
    // Disabling in the middle of an edit keeps what was typed but drops focus without onEndEdit,
    // unlike return, submit or cancel.
    field->SetEnabled(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(ends.empty());
    EventSystem::InjectText("c");
    EXPECT_EQ(field->text(), "ab");

    const std::string json = UiInspector::Dump(field->gameObject(), -1);
    EXPECT_NE(json.find("\"type\":\"InputField\""), std::string::npos) << json;
    EXPECT_NE(
        json.find("\"text\":\"ab\",\"isFocused\":false,\"contentType\":\"Standard\",\"characterLimit\":0,"
                  "\"textComponent\":\"Canvas/Field/Text\",\"placeholder\":\"Canvas/Field/Placeholder\""),
        std::string::npos)
        << json;
}

TEST_F(InputFieldTest, EndEditListenerThatReplacesTheSceneAtOnceLeavesThePressSafe)
{
    SceneManager::RegisterScene("Next", -1, [](Scene&) {});
    GameObject& other = Box("Other", canvas->transform(), Rect(600, 100, 200, 80));
    other.AddComponent<Image>();
    // Declared outside the button, so the count can still be read after the button is gone.
    int clicks = 0;
    other.AddComponent<Button>().onClick().AddListener([&clicks] { ++clicks; });
    field->onEndEdit().AddListener([](const std::string&) { SceneManager::LoadScene("Next"); });

    ASSERT_TRUE(EventSystem::Click("Canvas/Field"));
    EventSystem::InjectText("7");
    // Pressing the button deselects the field; its listener frees the button too.
    EventSystem::InjectClick(Vector2(700, 140));
    EXPECT_EQ(clicks, 0);
    // The canvas is already gone before a frame has run, so the load happened inside the click,
    // while the press was still being handled.
    EXPECT_EQ(UiInspector::Find("Canvas"), nullptr);
    // Runs a frame on the new scene, where event state still pointing at freed nodes would be
    // used.
    Frames(1);
}

}
}
