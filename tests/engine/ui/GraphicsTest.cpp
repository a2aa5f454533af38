/*
 * Checks what Image and Text report once their setters have run: clamped fills, sizes taken from
 * sprites or characters, drawing rects, material values, hit tests and fades. The fixture gives
 * each test a new canvas to hang graphics on, and most results are read back without running a
 * frame; the cross-fade test is the one that advances time. A log sink stays attached for the
 * length of a test, so a refused call can be checked by its warning as well as by the state it
 * left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

struct WarningSink final : ILogSink
{
    void Receive(const LogMessage& message) override
    {
        if (message.type == LogType::Warning)
            warnings.push_back(message.text);
    }
    std::vector<std::string> warnings;
};

class GraphicsTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Debug is given the address of a member, so TearDown has to detach the sink before the
        // fixture, and the sink with it, is destroyed.
        Debug::AddSink(&sink);
        GameObject& root = GameObject::Create("Canvas");
        canvas = &root.AddComponent<Canvas>();
    }

    void TearDown() override
    {
        Debug::RemoveSink(&sink);
        EngineTest::TearDown();
    }

    template <typename T>
    T& Add(const char* name)
    {
        return GameObject::Create(name, &canvas->transform()).AddComponent<T>();
    }

    WarningSink sink;
    Canvas* canvas = nullptr;
};

TEST_F(GraphicsTest, FillAmountIsClampedToTheUnitRange)
{
    Image& image = Add<Image>("Bar");
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; it has to end up as 0.
    const struct
    {
        float given;
        float kept;
    } cases[] = {{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases)
    {
        image.SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << c.given;
    }
}

TEST_F(GraphicsTest, NativeSizeComesFromTheSpriteRegistryAndAnUnknownSpriteChangesNothing)
{
    Sprites::Register("coin", Vector2(64.0f, 32.0f));
    Image& image = Add<Image>("Coin");
    RectTransform& rect = image.rectTransform();
    rect.SetAnchorMin(Vector2(0.2f, 0.2f));
    rect.SetAnchorMax(Vector2(0.8f, 0.8f));

    image.SetSprite("coin");
    image.SetNativeSize();
    // SetNativeSize pulls anchorMax down onto anchorMin. With the anchors together the parent adds
    // nothing to the size, so the rect is exactly the sprite's 64 x 32.
    EXPECT_EQ(rect.anchorMax(), Vector2(0.2f, 0.2f));
    EXPECT_EQ(rect.rect().size(), Vector2(64.0f, 32.0f));
    EXPECT_FLOAT_EQ(image.preferredWidth(), 64.0f);
    EXPECT_TRUE(sink.warnings.empty());

    image.SetSprite("missing");
    // A size unlike the sprite's makes any write by the refused call visible.
    rect.SetSizeDelta(Vector2(10.0f, 20.0f));
    image.SetNativeSize();
    EXPECT_EQ(rect.sizeDelta(), Vector2(10.0f, 20.0f));
    ASSERT_EQ(sink.warnings.size(), 1u);
    EXPECT_EQ(sink.warnings[0],
              "Image.SetNativeSize on \"Coin\": unknown sprite \"missing\"; size unchanged");
}

TEST_F(GraphicsTest, PreserveAspectFitsTheSpriteInsideTheRectAtThePivot)
{
    Sprites::Register("wide", Vector2(200.0f, 100.0f));
    Image& image = Add<Image>("Icon");
    image.SetSprite("wide");
    image.rectTransform().SetSizeDelta(Vector2(100.0f, 100.0f));
    image.rectTransform().SetPivot(Vector2(0.0f, 0.0f));
    EXPECT_EQ(image.GetDrawingRect(), image.rectTransform().rect());

    image.SetPreserveAspect(true);
    // The sprite is 2:1, so a 100 x 100 rect limits it by width: 100 wide, 50 high. The spare 50
    // is split by the pivot: at (0, 0) the drawing sits on the bottom edge, at the centre it spans
    // -25 to 25.
    EXPECT_EQ(image.GetDrawingRect(), Rect(0.0f, 0.0f, 100.0f, 50.0f));
    image.rectTransform().SetPivot(Vector2(0.5f, 0.5f));
    EXPECT_EQ(image.GetDrawingRect(), Rect(-50.0f, -25.0f, 100.0f, 50.0f));
}

TEST_F(GraphicsTest, TextKeepsItsStringAndEstimatesItsSizeFromVisibleCharacters)
{
    Text& text = Add<Text>("Label");
    text.SetFontSize(10.0f);
    // Width is 0.5 x font size x the characters of the longest line, height 1.2 x font size x
    // lines. "Näh €5" counts 6 characters, not bytes, so 30 wide, and two lines give 24. Tags
    // count when rich text is off (9 characters, 45), and a lone "<" is no tag.
    const struct
    {
        std::string value;
        bool richText;
        float width;
        float height;
    } cases[] = {
        {"", true, 0.0f, 0.0f},
        {"Coins", true, 25.0f, 12.0f},
        {"<color=#FFD700>x2</color>", true, 10.0f, 12.0f},
        {"<b>ab</b>", false, 45.0f, 12.0f},
        {"Näh €5\nok", true, 30.0f, 24.0f},
        {"a < b", true, 25.0f, 12.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        text.SetRichText(c.richText);
        text.SetText(c.value);
        EXPECT_EQ(text.text(), c.value);
        EXPECT_FLOAT_EQ(text.preferredWidth(), c.width);
        EXPECT_FLOAT_EQ(text.preferredHeight(), c.height);
    }
}

TEST_F(GraphicsTest, AutoSizingPicksTheLargestSizeThatFitsWithinItsBounds)
{
    Text& text = Add<Text>("Title");
    text.SetText("0123456789");
    text.SetEnableAutoSizing(true);
    text.SetFontSizeMin(10.0f);
    text.SetFontSizeMax(40.0f);
    const struct
    {
        Vector2 size;
        float fontSize;
    } cases[] = {
        {{1000.0f, 1000.0f}, 40.0f}, // room to spare: the maximum
        {{150.0f, 1000.0f}, 30.0f}, // width-bound: 10 chars × 0.5 × 30
        {{1000.0f, 24.0f}, 20.0f}, // height-bound: 1.2 × 20
        {{20.0f, 20.0f}, 10.0f}, // never below the minimum
    };
    for (const auto& c : cases)
    {
        text.rectTransform().SetSizeDelta(c.size);
        EXPECT_FLOAT_EQ(text.fontSize(), c.fontSize) << c.size.ToString();
    }
    text.SetEnableAutoSizing(false);
    // With auto sizing off, fontSize() goes back to the size that was set, which the fitting did
    // not overwrite.
    EXPECT_FLOAT_EQ(text.fontSize(), text.fontSizeSet());
}

TEST_F(GraphicsTest, GradientAndMaterialKeepWhatWasSet)
{
    Text& text = Add<Text>("Label");
    text.SetGradient(Color::red, Color::blue);
    EXPECT_EQ(text.colorGradient().topRight, Color::red);
    EXPECT_EQ(text.colorGradient().bottomLeft, Color::blue);

    UiMaterial& material = text.material();
    EXPECT_FALSE(material.HasProperty("_Shine"));
    // A missing property reads as 0, so HasProperty is what tells it from one set to 0.
    EXPECT_FLOAT_EQ(material.GetFloat("_Shine"), 0.0f);
    material.SetFloat("_Shine", 0.4f);
    material.SetFloat("_Shine", 0.6f);
    EXPECT_TRUE(material.HasProperty("_Shine"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Shine"), 0.6f);
}

TEST_F(GraphicsTest, RaycastNeedsAnEnabledTargetUnderThePoint)
{
    Image& image = Add<Image>("Button");
    image.rectTransform().SetSizeDelta(Vector2(100.0f, 100.0f));
    // A new rect is centred on its parent, so this 100-wide image reaches 50 to each side of the
    // screen centre and a point 60 away misses.
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    EXPECT_TRUE(image.Raycast(centre));
    EXPECT_FALSE(image.Raycast(centre + Vector2(60.0f, 0.0f)));

    image.SetColor(Color::clear);
    EXPECT_TRUE(image.Raycast(centre)); // invisible still hits
    image.SetRaycastTarget(false);
    EXPECT_FALSE(image.Raycast(centre));
    image.SetRaycastTarget(true);
    image.SetEnabled(false);
    EXPECT_FALSE(image.Raycast(centre));
}

TEST_F(GraphicsTest, CrossFadeAnimatesTheTintAndLeavesTheColour)
{
    Image& image = Add<Image>("Button");
    image.SetColor(Color::green);
    image.CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1.0f), 0.2f, true);
    // Five steps of 0.1 run well past the 0.2 fade, so the tint must have stopped exactly on its
    // target.
    Frames(5, 0.1f);
    EXPECT_EQ(image.tint(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(image.color(), Color::green);

    // A zero duration takes effect without a frame, and only alpha moves: red keeps the 0.5 of the
    // earlier fade.
    image.CrossFadeAlpha(0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(image.tint().a, 0.0f);
    EXPECT_FLOAT_EQ(image.tint().r, 0.5f);
}

}
}
