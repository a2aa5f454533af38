#include "engine/core/text/Format.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/text/Culture.h"
#include "engine/core/Debug.h"

namespace engine
{
namespace
{

struct Case
{
    std::string actual;
    std::string expected;
};

void ExpectAll(const std::vector<Case>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

class FormatTest : public tests::EngineTest
{
};

struct Named
{
    std::string ToString() const { return "named"; }
};

TEST_F(FormatTest, DefaultFormOfNumbersIsShortestRoundTrip)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectAll({
        {Format("{0}", 42), "42"},
        {Format("{0}", -7), "-7"},
        {Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", static_cast<unsigned char>(200)), "200"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {Format("{0}", 1.0 / 3.0), "0.3333333333333333"},
        {Format("{0}", 1.0f / 3.0f), "0.33333334"},
        {Format("{0}", 2.5), "2.5"},
        {Format("{0}", 100.0), "100"},
        {Format("{0}", -0.0), "-0"},
        {Format("{0}", 0.0), "0"},
        // Exponent form below 1E-04 and past max(15, digits) integer digits for double, 7 for float.
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", 1.5e-7), "1.5E-07"},
        {Format("{0}", 1e14), "100000000000000"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 123456789012345678.0 / 10), "12345678901234568"}, // 17 digits: no exponent
        {Format("{0}", 1e17), "1E+17"},
        {Format("{0}", 123456789012345678.0), "1.2345678901234568E+17"},
        {Format("{0}", 1.7976931348623157e308), "1.7976931348623157E+308"},
        {Format("{0}", 12345678.0f), "12345678"},
        {Format("{0}", 1e9f), "1E+09"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 1234567.0f), "1234567"},
        {Format("{0}", 1.401298e-45f), "1E-45"},
        {Format("{0}", std::nan("")), "NaN"},
        {Format("{0}", inf), "Infinity"},
        {Format("{0}", -inf), "-Infinity"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}", 'x'), "x"},
    });
}

TEST_F(FormatTest, StandardNumericFormats)
{
    ExpectAll({
        {Format("{0:F2}", 3.14159), "3.14"},
        {Format("{0:F}", 2.0), "2.00"},
        {Format("{0:f1}", 1234.56), "1234.6"},
        {Format("{0:F2}", 5), "5.00"},
        {Format("{0:F3}", 0.0004), "0.000"},
        {Format("{0:F10}", 0.1f), "0.1000000015"},
        {Format("{0:N}", 1234567.891), "1,234,567.89"},
        {Format("{0:N0}", 1234567.5), "1,234,568"},
        {Format("{0:N1}", -1234), "-1,234.0"},
        {Format("{0:N0}", 999), "999"},
        {Format("{0:D}", 42), "42"},
        {Format("{0:D5}", -42), "-00042"},
        {Format("{0:X}", 255), "FF"},
        {Format("{0:x8}", 255), "000000ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", std::int64_t{-1}), "FFFFFFFFFFFFFFFF"},
        {Format("{0:X}", static_cast<short>(-2)), "FFFE"},
        {Format("{0:P}", 0.5), "50.00 %"},
        {Format("{0:P1}", -0.1234), "-12.3 %"},
        {Format("{0:P0}", 1), "100 %"},
        {Format("{0:E}", 12345.678), "1.234568E+004"},
        {Format("{0:e2}", -0.00012345), "-1.23e-004"},
        {Format("{0:E0}", 0.0), "0E+000"},
        {Format("{0:E3}", 12345), "1.235E+004"},
        {Format("{0:G}", 0.1), "0.1"},
        {Format("{0:G3}", 1234.5), "1.23E+03"},
        {Format("{0:G5}", 0.000012345), "1.2345E-05"},
        {Format("{0:g4}", 3.14159), "3.142"},
        {Format("{0:G}", 12345), "12345"},
        {Format("{0:G2}", 12345), "1.2E+04"},
        {Format("{0:R}", 0.30000000000000004), "0.30000000000000004"},
        {Format("{0:R}", 0.1f), "0.1"},
    });
}

TEST_F(FormatTest, StandardFormatsRoundTheExactValueTiesToEven)
{
    ExpectAll({
        {Format("{0:F2}", 0.125), "0.12"}, // exactly representable tie
        {Format("{0:F2}", 0.375), "0.38"},
        {Format("{0:F2}", 2.675), "2.67"}, // really 2.67499999...
        {Format("{0:F2}", 1.005), "1.00"}, // really 1.00499999...
        {Format("{0:F0}", 0.5), "0"},
        {Format("{0:F0}", 1.5), "2"},
        {Format("{0:F0}", 2.5), "2"},
        {Format("{0:F0}", 3.5), "4"},
        {Format("{0:F0}", -0.5), "-0"},
        {Format("{0:F1}", 0.25), "0.2"},
        {Format("{0:F2}", 9.995), "9.99"}, // really 9.99499999...
        {Format("{0:F1}", 9.96), "10.0"}, // carry into a new digit
        {Format("{0:N0}", 999.5), "1,000"}, // carry that adds a group
        {Format("{0:E1}", 1.25), "1.2E+000"},
        {Format("{0:P0}", 0.125), "12 %"},
        // A negative value that rounds to zero keeps its sign, as .NET Core 3.0+.
        {Format("{0:F2}", -0.001), "-0.00"},
        {Format("{0:F0}", -0.0), "-0"},
    });
}

TEST_F(FormatTest, CustomNumericFormats)
{
    ExpectAll({
        {Format("{0:0.#}", 1.25), "1.3"},
        {Format("{0:0.#}", 1.0), "1"},
        {Format("{0:0.#}", 0.04), "0"},
        {Format("{0:0.#}", -1.25), "-1.3"},
        {Format("{0:0.#}", -0.04), "-0"},
        {Format("{0:0.##}", 3.14159), "3.14"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("{0:0.00}", 2.0), "2.00"},
        {Format("{0:0.00}", 2.675), "2.68"}, // custom patterns first cut to 15 digits
        {Format("{0:0.00}", 7), "7.00"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:#,##0}", 12), "12"},
        {Format("{0:#,##0}", -1234.5), "-1,235"},
        {Format("{0:#,##0.00}", 1234.5678), "1,234.57"},
        {Format("{0:0,0}", 1234), "1,234"},
        {Format("{0:00}", 5), "05"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:000}", 7), "007"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:00}", 4.5f), "05"},
        {Format("{0:#.##}", 0), ""},
        {Format("{0:#.##}", 0.5), ".5"},
        {Format("{0:#}", 0.0), ""},
        {Format("{0:+0;-0;0}", 5), "+5"},
        {Format("{0:+0;-0;0}", -5), "-5"},
        {Format("{0:+0;-0;0}", 0), "0"},
        {Format("{0:+0;-0;0}", -0.2), "0"}, // rounds to zero: the zero section
        {Format("{0:0;(0)}", -12), "(12)"},
        {Format("{0:0;;zero}", 0.0), "zero"},
        {Format("{0:#,##0,}", 1234567), "1,235"}, // trailing comma scales by 1000
        {Format("{0:0,,.0}", 1234567890), "1234.6"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:0.0\u2030}", 0.0123), "12.3\u2030"},
        {Format("{0:0.0E+00}", 12345.0), "1.2E+04"},
        {Format("{0:0.###E0}", 0.000123), "1.23E-4"},
        {Format("{0:0e-0}", 5000), "5e3"},
        {Format("{0:0 'pts'}", 12), "12 pts"},
        {Format("{0:\"x\"0}", 3), "x3"},
        {Format("{0:0\\#}", 3), "3#"},
        {Format("{0:#0.0 m}", 12.345), "12.3 m"},
    });
}

TEST_F(FormatTest, CompositeSyntax)
{
    const std::string owned = "owned";
    const char* nullText = nullptr;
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
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages[0].text, "Format: invalid TimeSpan format string \"mm:ss\"");
}

TEST_F(FormatTest, CulturesChangeSymbolsAndNames)
{
    const CultureInfo& german = CultureInfo::Get("de-DE");
    const DateTime date(2026, 12, 27, 15, 48, 33);
    ExpectAll({
        {FormatWith(german, "{0:F2}", 1.5), "1,50"},
        {FormatWith(german, "{0:N0}", 1234567), "1.234.567"},
        {FormatWith(german, "{0:N2}", -1234.5), "-1.234,50"},
        {FormatWith(german, "{0:0.#}", 1.25), "1,3"},
        {FormatWith(german, "{0}", 0.5), "0,5"},
        {FormatWith(german, "{0:P1}", 0.5), "50,0 %"},
        {FormatWith(german, "{0:D}", date), "Sonntag, 27. Dezember 2026"},
        {FormatWith(german, "{0}", date), "27.12.2026 15:48:33"},
        {FormatWith(CultureInfo::Get("en-US"), "{0:P0}|{1}", 0.5, date), "50%|12/27/2026 3:48:33 PM"},
        {FormatWith(CultureInfo::Get("ru-RU"), "{0:d MMMM}|{0:MMMM}", date),
         "27 \u0434\u0435\u043A\u0430\u0431\u0440\u044F|\u0434\u0435\u043A\u0430\u0431\u0440\u044C"},
        {FormatWith(CultureInfo::Get("fr-FR"), "{0:N0}", 1234), "1\u202F234"},
    });

    EXPECT_EQ(&CultureInfo::Get("DE-de"), &german);
    EXPECT_EQ(&CultureInfo::Get("xx-YY"), &CultureInfo::Invariant());
    EXPECT_EQ(&CultureInfo::Current(), &CultureInfo::Invariant());
    CultureInfo::SetCurrent(german);
    EXPECT_EQ(Format("{0:F1}", 2.35), "2,4");
    EXPECT_EQ(ToString(2.5), "2,5");
    CultureInfo::ResetForTests();
    EXPECT_EQ(Format("{0:F1}", 2.35), "2.4");
}

TEST_F(FormatTest, DateFormats)
{
    FakeClock clock(DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
    Clock::Set(&clock);
    const DateTime date(2026, 12, 27, 15, 48, 33, 120);
    const DateTime morning(2026, 3, 4, 5, 6, 7);
    const DateTime utc(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    const DateTime local = DateTime(utc.Ticks() + 1234567, DateTimeKind::Local);
    ExpectAll({
        {Format("{0}", date), "12/27/2026 15:48:33"},
        {Format("{0:HH:mm:ss}", date), "15:48:33"},
        {Format("{0:yyyy-MM-dd_HH-mm-ss}", date), "2026-12-27_15-48-33"},
        {Format("{0:F}", date), "Sunday, 27 December 2026 15:48:33"},
        {Format("{0:dd.MM.yyyy}", date), "27.12.2026"},
        {Format("{0:MMM d}", date), "Dec 27"},
        {Format("{0:d}|{0:D}|{0:t}|{0:T}", morning), "03/04/2026|Wednesday, 04 March 2026|05:06|05:06:07"},
        {Format("{0:f}|{0:g}|{0:M}|{0:Y}", morning),
         "Wednesday, 04 March 2026 05:06|03/04/2026 05:06|March 04|2026 March"},
        {Format("{0:s}|{0:u}", morning), "2026-03-04T05:06:07|2026-03-04 05:06:07Z"},
        {Format("{0:o}", utc), "2026-03-04T05:06:07.0000000Z"},
        {Format("{0:o}", local), "2026-03-04T05:06:07.1234567+02:00"},
        {Format("{0:o}", morning), "2026-03-04T05:06:07.0000000"},
        {Format("{0:%K}|{1:%K}|{2:zzz}|{2:zz}|{2:%z}|{0:zzz}", utc, morning, local),
         "Z||+02:00|+02|+2|+00:00"},
        {Format("{0:h:mm tt}|{1:h tt}|{1:%t}", date, morning), "3:48 PM|5 AM|A"},
        {Format("{0:hh}|{1:hh}", DateTime(2026, 1, 1, 0, 30, 0), DateTime(2026, 1, 1, 12, 30, 0)), "12|12"},
        {Format("{0:%d}|{0:%M}|{0:%y}|{0:yy}|{0:yyyyy}", morning), "4|3|26|26|02026"},
        {Format("{0:ddd dddd MMM MMMM}", morning), "Wed Wednesday Mar March"},
        {Format("{0:HH:mm:ss.fff}|{0:ss.FFF}|{1:ss.FFF}", date, morning), "15:48:33.120|33.12|07"},
        {Format("{0:fffffff}|{0:FFFFFFF}", local), "1234567|1234567"},
        {Format("{0:'Day' d 'of' MMMM}|{0:\\d\\a\\y d}", morning), "Day 4 of March|day 4"},
        {Format("{0:yyyy/MM/dd}", morning), "2026/03/04"},
        {FormatWith(CultureInfo::Get("de-DE"), "{0:yyyy/MM/dd}", morning), "2026.03.04"},
        {date.ToString(), "12/27/2026 15:48:33"},
        {date.ToString("dddd, dd MMMM yyyy|HH:mm:ss"), "Sunday, 27 December 2026|15:48:33"},
    });
}

TEST_F(FormatTest, TimeSpanFormats)
{
    const TimeSpan span(0, 1, 2, 3, 450);
    const TimeSpan negative(-TimeSpan(1, 2, 3, 4, 500).Ticks());
    ExpectAll({
        {Format("{0}", TimeSpan(0, 1, 2, 3)), "01:02:03"},
        {Format("{0:c}", span), "01:02:03.4500000"},
        {Format("{0}", negative), "-1.02:03:04.5000000"},
        {Format("{0}", TimeSpan::Zero), "00:00:00"},
        {Format("{0}", TimeSpan(1)), "00:00:00.0000001"},
        {Format("{0:g}", span), "1:02:03.45"},
        {Format("{0:g}", negative), "-1:2:03:04.5"},
        {Format("{0:G}", span), "0:01:02:03.4500000"},
        {FormatWith(CultureInfo::Get("de-DE"), "{0:g}", span), "1:02:03,45"},
        {Format("{0:mm\\:ss}", TimeSpan(0, 5, 7)), "05:07"},
        {Format("{0:%m}", TimeSpan(0, 5, 7)), "5"},
        {Format("{0:hh\\:mm\\:ss\\.fff}", span), "01:02:03.450"},
        {Format("{0:m\\:ss\\.FF}", TimeSpan(0, 0, 5, 7, 0)), "5:07."},
        {Format("{0:dd\\.hh}", TimeSpan(3, 4, 0, 0)), "03.04"},
        {Format("{0:h' h 'm' min'}", span), "1 h 2 min"},
        {Format("{0:mm\\:ss}", negative), "03:04"}, // custom patterns show no sign
        {ToString(span, "c"), "01:02:03.4500000"},
    });
}

TEST_F(FormatTest, ToStringOverloadsFormatOneValue)
{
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
    EXPECT_EQ(ToString(1.5, "D2"), "D2");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Format: invalid format string \"D2\" for a floating-point number"));
}

}
}
