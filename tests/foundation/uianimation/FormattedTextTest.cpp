/*
 * Fills a format string with arguments in the current culture, writes the result to a label and
 * returns it. Without a living label, the result is empty.
 */
#include "foundation/uianimation/FormattedText.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/text/Culture.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using FormattedTextTest = GameTest;

TEST_F(FormattedTextTest, FillsTheFormatInTheCurrentCultureAndWritesTheLabel)
{
    auto& label = engine::GameObject::Create("Label").AddComponent<engine::Text>();
    FormattedText text;
    text.Text = &label;

    text.textFormat = "x{0}";
    EXPECT_EQ(text.SetText(3), "x3");
    EXPECT_EQ(label.text(), "x3");

    text.textFormat = "{0:F1} km, {1}";
    // 2.25 is exact in binary, so it is a true tie at one decimal and goes to the even digit 2.
    EXPECT_EQ(text.SetText(2.25, "best"), "2.2 km, best") << "half to even";
    engine::CultureInfo::SetCurrent(engine::CultureInfo::Get("de-DE"));
    // The culture is read at each call: the same format now prints a decimal comma.
    EXPECT_EQ(text.SetText(1.5f, 7), "1,5 km, 7");
    EXPECT_EQ(label.text(), "1,5 km, 7");
}

TEST_F(FormattedTextTest, WithoutALabelReturnsTheEmptyStringAndFormatsNothing)
{
    auto& label = engine::GameObject::Create("Label").AddComponent<engine::Text>();
    label.SetText("kept");
    FormattedText text;
    text.textFormat = "{0}";
    EXPECT_EQ(text.SetText(5), "");

    text.Text = &label;
    engine::GameObject::Destroy(label.gameObject());
    Frames(1);
    EXPECT_EQ(text.SetText(5), "") << "a destroyed label counts as none";
}

}
}
