/*
 * Covers the composite pattern syntax: braces, argument indexes, alignment and the format after
 * the colon, plus the ToString and FormatValue entry points for one value. A malformed pattern
 * does not throw; it logs an error and yields the pattern text itself, so the failure tests check
 * both the result and the recorded log.
 */
#include "engine/core/text/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/text/Culture.h"
#include "tests/engine/core/text/FormatTestSupport.h"

namespace engine
{
namespace
{

using tests::ExpectAll;
using tests::FormatTest;

// A type of the test's own, which the formatter turns into text through its ToString member.
struct Named
{
    std::string ToString() const { return "named"; }
};

TEST_F(FormatTest, CompositeSyntax)
{
    const std::string owned = "owned";
    const char* nullText = nullptr;
    // Alignment is applied after formatting: 3.14159 first becomes 3.14 and is then padded to
    // eight characters. A negative width pads on the right, and a text longer than the width is
    // kept whole. The null C string prints as nothing, which leaves the space at the end of its
    // row.
    ExpectAll({
        {Format("{{0}} {0}", 1), "{0} 1"},
        {Format("}}{{"), "}{"},
        {Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {Format("[{0,6}]", "ab"), "[    ab]"},
        {Format("[{0,-6}]", "ab"), "[ab    ]"},
        {Format("[{0,2}]", "abcd"), "[abcd]"},
        {Format("[{0,8:F2}]", 3.14159), "[    3.14]"},
        {Format("[{0, -5 :D2}]", 7), "[07   ]"},
        {Format("{0} {1} {2}", owned, std::string_view("view"), nullText), "owned view "},
        {Format("{0}", Named{}), "named"},
        {Format("{0:F2}", "text"), "text"}, // strings ignore the format
        {Format("no items"), "no items"},
        {Format("{0}\u00B0", 5), "5\u00B0"},
    });
}

TEST_F(FormatTest, MalformedPatternsLogAnErrorAndComeBackUnchanged)
{
    const std::vector<std::string> patterns = {"{1}", "{0", "0}", "{x}", "{0,}", "{0:F2", "{ 0}", "{0:D}"};
    for (const std::string& pattern : patterns)
    {
        // A new recorder for each pattern, so that a count of one belongs to this pattern alone.
        LogRecorder log;
        EXPECT_EQ(Format(pattern, 1.5), pattern);
        EXPECT_EQ(log.Count(LogType::Error), 1U) << pattern;
    }

    LogRecorder log;
    EXPECT_EQ(Format("{0:mm:ss}", TimeSpan(0, 1, 2)), "{0:mm:ss}"); // literals must be escaped
    EXPECT_EQ(Format("{0:Z}", 5), "{0:Z}");
    EXPECT_EQ(Format("{0:'open}", DateTime(2026, 1, 1)), "{0:'open}");
    EXPECT_EQ(Format("{0:ffffffff}", DateTime(2026, 1, 1)), "{0:ffffffff}");
    EXPECT_EQ(log.Count(LogType::Error), 4U);
    // Stops the test here if nothing was logged, since the next line reads the first message.
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages[0].text, "Format: invalid TimeSpan format string \"mm:ss\"");
}

TEST_F(FormatTest, ToStringOverloadsFormatOneValue)
{
    // Halves go to the even digit for doubles, so 2.5 gives 2, whereas the integer 25 in E0 gives
    // 3.
    ExpectAll({
        {ToString(0.1f), "0.1"},
        {ToString(0.1), "0.1"},
        {ToString(2.5, "F0"), "2"},
        {ToString(std::int64_t{25}, "E0"), "3E+001"}, // integers round half up
        {ToString(std::int64_t{1234}, "N0"), "1,234"},
        {ToString(7, "D3"), "007"},
        {ToString(255u, "X"), "FF"},
        {ToString(1.5, "F2", CultureInfo::Get("de-DE")), "1,50"},
        {ToString(DateTime(2026, 5, 6), "yyyy-MM-dd"), "2026-05-06"},
        {ToString(TimeSpan(0, 0, 42)), "00:00:42"},
        {FormatValue(FormatArg(12), "00", CultureInfo::Invariant()), "12"},
    });

    LogRecorder log;
    // With no surrounding pattern to return, a failed ToString returns the format string.
    EXPECT_EQ(ToString(1.5, "D2"), "D2");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Format: invalid format string \"D2\" for a floating-point number"));
}

}
}
