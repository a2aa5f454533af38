/*
 * Pins down the behaviour of TimeSpan, DateTime and the replaceable Clock: tick arithmetic,
 * calendar rules, conversions between kinds, the binary and Unix forms, and parsing. The fixture
 * fixes the current time and a +3 hour offset on a fake clock, and conversions between Local and
 * Utc read that offset, so expected values don't depend on the machine. Equality of two DateTime
 * values compares ticks alone, which is why Kind gets its own check wherever it matters. Failure
 * shows up in two ways: the Try functions return an empty result, while constructors and
 * arithmetic throw AssertionError.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/text/Format.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

// With noon UTC and a +3 hour offset, local time starts at 15:00 on the same day; many expected
// values below rest on these two settings.
class DateTimeTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Device time zone UTC+03:00.
        clock.SetUtcNow(DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc));
        clock.SetUtcOffset(TimeSpan(3, 0, 0));
    }
};

// Same fixture under another name, so the TimeSpan test is reported as a suite of its own.
class TimeSpanTest : public DateTimeTest
{
};

TEST_F(TimeSpanTest, ComponentsTotalsAndArithmetic)
{
    // 1 day 2 h is 26 h, then 1563 min, 93784 s and 93784005 ms, which at 10000 ticks per
    // millisecond gives 937840050000 ticks.
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Ticks(),
              ((((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 5) * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);

    // The sign goes into every component: -1.5 hours reads as -1 hour and -30 minutes, not as -2
    // hours and +30 minutes. The total is -90 minutes.
    const TimeSpan minus = TimeSpan::FromHours(-1.5);
    EXPECT_EQ(minus.Hours(), -1);
    EXPECT_EQ(minus.Minutes(), -30);
    EXPECT_DOUBLE_EQ(minus.TotalMinutes(), -90.0);
    EXPECT_EQ(minus.Duration(), TimeSpan(1, 30, 0));
    EXPECT_EQ(-minus, minus.Negate());
    // Components may exceed their usual range and carry over, unlike those of DateTime, where 60
    // seconds is an error.
    EXPECT_EQ(TimeSpan(0, 0, 90), TimeSpan(0, 1, 30));

    // From... keeps sub-millisecond precision: nearest tick, not nearest millisecond.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.0001).Ticks(), 1);
    // 1.23456789 s is 12345678.9 ticks, which rounds up to 12345679; cutting off the fraction
    // would give one less.
    EXPECT_EQ(TimeSpan::FromSeconds(1.23456789).Ticks(), 12345679);
    EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan(12, 0, 0));
    EXPECT_EQ(TimeSpan::FromMinutes(2) + TimeSpan::FromSeconds(30), TimeSpan(0, 2, 30));
    EXPECT_LT(TimeSpan::MinValue, TimeSpan::Zero);
    EXPECT_GT(TimeSpan::MaxValue, TimeSpan::FromDays(1e6));

    // Results outside the tick range throw instead of wrapping around. The smallest span has no
    // positive counterpart, so even taking its absolute length fails.
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), AssertionError);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), AssertionError);
    EXPECT_THROW(TimeSpan::FromDays(1e300), AssertionError);
}

TEST_F(DateTimeTest, ComponentsOfKnownDates)
{
    struct DateCase
    {
        DateTime value;
        int year, month, day, dayOfYear;
        DayOfWeek dayOfWeek;
    };
    // The rows sit on both ends of the range and around leap days. Day 60 is 29 February in 2000
    // (31 + 29) but 1 March in 2100 (31 + 28 + 1), since 2100 is not a leap year.
    const std::vector<DateCase> cases = {
        {DateTime::MinValue, 1, 1, 1, 1, DayOfWeek::Monday},
        {DateTime(1970, 1, 1), 1970, 1, 1, 1, DayOfWeek::Thursday},
        {DateTime(2000, 2, 29), 2000, 2, 29, 60, DayOfWeek::Tuesday},
        {DateTime(2024, 12, 31), 2024, 12, 31, 366, DayOfWeek::Tuesday},
        {DateTime(2026, 12, 27, 15, 48, 33), 2026, 12, 27, 361, DayOfWeek::Sunday},
        {DateTime(2100, 3, 1), 2100, 3, 1, 60, DayOfWeek::Monday},
        {DateTime::MaxValue, 9999, 12, 31, 365, DayOfWeek::Friday},
    };
    for (const DateCase& c : cases)
    {
        // Adds the tick count to any failure in this pass, as the checks themselves don't say
        // which row they belong to.
        SCOPED_TRACE(c.value.Ticks());
        EXPECT_EQ(c.value.Year(), c.year);
        EXPECT_EQ(c.value.Month(), c.month);
        EXPECT_EQ(c.value.Day(), c.day);
        EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(c.value.DayOfWeek(), c.dayOfWeek);
    }

    const DateTime value(2026, 12, 27, 15, 48, 33, 120, DateTimeKind::Local);
    EXPECT_EQ(value.Hour(), 15);
    EXPECT_EQ(value.Minute(), 48);
    EXPECT_EQ(value.Second(), 33);
    EXPECT_EQ(value.Millisecond(), 120);
    // Date() clears the time but keeps the kind. The equality can't show that, because the
    // expected value is Unspecified and still compares equal.
    EXPECT_EQ(value.Date(), DateTime(2026, 12, 27));
    EXPECT_EQ(value.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 15, 48, 33, 120));
    EXPECT_EQ(DateTime::UnixEpoch.Ticks(), DateTime(1970, 1, 1).Ticks());
    EXPECT_EQ(DateTime::UnixEpoch.Kind(), DateTimeKind::Utc);
    // A default value is tick 0, the start of the range, not the current time.
    EXPECT_EQ(DateTime().Ticks(), 0);
}

TEST_F(DateTimeTest, CalendarRulesAndInvalidComponents)
{
    // 2000 is divisible by 400 and so a leap year; 1900 is divisible by 100 but not by 400, so it
    // is not.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);

    struct Components
    {
        int year, month, day, hour, minute, second, millisecond;
    };
    // Each row has a single bad field, so a rejection can be traced to one check. 24:00 and second
    // 60 are refused too, which rules out end-of-day and leap-second notation.
    const std::vector<Components> invalid = {
        {2023, 2, 29, 0, 0, 0, 0}, {2026, 13, 1, 0, 0, 0, 0},   {2026, 0, 1, 0, 0, 0, 0},
        {2026, 4, 31, 0, 0, 0, 0}, {2026, 1, 0, 0, 0, 0, 0},    {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0}, {2026, 1, 1, 24, 0, 0, 0},   {2026, 1, 1, 0, 60, 0, 0},
        {2026, 1, 1, 0, 0, 60, 0}, {2026, 1, 1, 0, 0, 0, 1000},
    };
    for (const Components& c : invalid)
    {
        EXPECT_FALSE(DateTime::TryCreate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond))
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29, 23, 59, 59, 999));

    // Recording starts after the table above, so the count covers just the three throwing calls
    // and shows that each one also logs an assert message.
    LogRecorder log;
    EXPECT_THROW(DateTime(2023, 2, 29), AssertionError);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), AssertionError);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), AssertionError);
    EXPECT_EQ(log.Count(LogType::Assert), 3U);
}

// When the target month is shorter, the day drops to that month's last day instead of spilling
// over into the next month.
TEST_F(DateTimeTest, AddMonthsClampsTheDayAndKeepsTimeAndKind)
{
    struct MonthCase
    {
        DateTime from;
        int months;
        DateTime expected;
    };
    // 31 January 2024 plus 13 months lands in February 2025 and so on the 28th. Going back 25
    // months from January 2026 crosses three year boundaries: 24 months reach January 2024, and
    // one more gives December 2023.
    const std::vector<MonthCase> cases = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 1, 31), 13, DateTime(2025, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 3, 31), 1, DateTime(2024, 4, 30)},
        {DateTime(2026, 12, 15), 1, DateTime(2027, 1, 15)},
        {DateTime(2026, 1, 15), -1, DateTime(2025, 12, 15)},
        {DateTime(2026, 1, 15), -25, DateTime(2023, 12, 15)},
        {DateTime(2026, 5, 10), 0, DateTime(2026, 5, 10)},
    };
    for (const MonthCase& c : cases)
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.ToString() << " + " << c.months;

    const DateTime withTime(2024, 1, 31, 13, 14, 15, DateTimeKind::Utc);
    const DateTime moved = withTime.AddMonths(1);
    EXPECT_EQ(moved, DateTime(2024, 2, 29, 13, 14, 15));
    EXPECT_EQ(moved.Kind(), DateTimeKind::Utc);
    // Years follow the same clamping: 29 February becomes the 28th in 2025 but survives a step of
    // four years to 2028.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
    // The result would fall in year 10000, past the last supported date.
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), AssertionError);
}

TEST_F(DateTimeTest, ArithmeticAndComparisons)
{
    const DateTime start(2026, 3, 1, 12, 0, 0);
    // Fractions count: a day and a half from noon on the 1st is midnight at the start of the 3rd.
    EXPECT_EQ(start.AddDays(1.5), DateTime(2026, 3, 3, 0, 0, 0));
    EXPECT_EQ(start.AddHours(-12), DateTime(2026, 3, 1));
    EXPECT_EQ(start.AddMinutes(90), DateTime(2026, 3, 1, 13, 30, 0));
    EXPECT_EQ(start.AddSeconds(-1), DateTime(2026, 3, 1, 11, 59, 59));
    // One tick is 0.0001 ms, so the smallest step must not be rounded away to whole milliseconds.
    EXPECT_EQ(start.AddMilliseconds(0.0001).Ticks(), start.Ticks() + 1);
    EXPECT_EQ(start.AddTicks(5).Ticks(), start.Ticks() + 5);
    EXPECT_EQ(start + TimeSpan(1, 0, 0, 0), DateTime(2026, 3, 2, 12, 0, 0));
    // The four arguments are days, hours, minutes and seconds. Taking off 12 h and 1 s passes
    // midnight by one second and ends in February, which has 28 days in 2026.
    EXPECT_EQ(start - TimeSpan(0, 12, 0, 1), DateTime(2026, 2, 28, 23, 59, 59));
    EXPECT_EQ(DateTime(2026, 3, 2) - DateTime(2026, 2, 28), TimeSpan(2, 0, 0, 0));
    EXPECT_EQ(DateTime(2026, 2, 28) - DateTime(2026, 3, 2), TimeSpan(-2, 0, 0, 0));

    // The compound operators change the value in place: 10 seconds forward and 4 back leave 6.
    DateTime moving = start;
    moving += TimeSpan(0, 0, 10);
    moving -= TimeSpan(0, 0, 4);
    EXPECT_EQ(moving, DateTime(2026, 3, 1, 12, 0, 6));

    // Comparisons look at the ticks only, as .NET.
    const DateTime utc = DateTime::SpecifyKind(start, DateTimeKind::Utc);
    EXPECT_EQ(utc, start);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_LT(start, start.AddTicks(1));
    EXPECT_GE(start, DateTime::SpecifyKind(start, DateTimeKind::Local));
}

// An Unspecified value is read as local when converted to UTC and as UTC when converted to local,
// so the same 12:00 becomes 09:00 one way and 15:00 the other. A value already of the target kind
// comes back unchanged.
TEST_F(DateTimeTest, KindConversionsUseTheClockOffset)
{
    const DateTime local(2026, 6, 1, 12, 0, 0, DateTimeKind::Local);
    const DateTime unspecified(2026, 6, 1, 12, 0, 0);
    const DateTime utc(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);

    EXPECT_EQ(local.ToUniversalTime(), DateTime(2026, 6, 1, 9, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2026, 6, 1, 9, 0, 0));
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(utc.ToLocalTime(), DateTime(2026, 6, 1, 15, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2026, 6, 1, 15, 0, 0));
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue); // clamped, as .NET

    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 1, 1, 15, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // 22:30 UTC is 01:30 the next day at +3 hours, so Today must take its date from local time;
    // the UTC date would still be 1 January.
    clock.SetUtcNow(DateTime(2026, 1, 1, 22, 30, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 2));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
}

// The top two bits hold the kind and the low 62 bits the ticks; Unspecified sets neither bit, so
// its binary form equals its tick count.
TEST_F(DateTimeTest, BinaryFormRoundTripsWithDotNetLayout)
{
    const DateTime utc(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime unspecified(2026, 1, 1, 0, 0, 0);
    // 03:00 at +3 hours is midnight UTC, the same instant as the Utc value above, so both carry
    // equal ticks in binary form.
    const DateTime local(2026, 1, 1, 3, 0, 0, DateTimeKind::Local);

    EXPECT_EQ(static_cast<std::uint64_t>(utc.ToBinary()),
              static_cast<std::uint64_t>(utc.Ticks()) | 0x4000'0000'0000'0000ULL);
    EXPECT_EQ(unspecified.ToBinary(), unspecified.Ticks());
    // Local is stored as its UTC instant with the top bit set.
    EXPECT_EQ(static_cast<std::uint64_t>(local.ToBinary()),
              static_cast<std::uint64_t>(utc.Ticks()) | 0x8000'0000'0000'0000ULL);

    // 01:00 local on the first day of year 1 is the hard row: its UTC instant lies two hours
    // before the earliest date, yet it must come back unchanged.
    for (const DateTime& value :
         {utc, unspecified, local, DateTime(1, 1, 1, 1, 0, 0, DateTimeKind::Local), DateTime::MaxValue,
          DateTime::SpecifyKind(DateTime::MinValue, DateTimeKind::Utc)})
    {
        const DateTime back = DateTime::FromBinary(value.ToBinary());
        EXPECT_EQ(back.Ticks(), value.Ticks());
        EXPECT_EQ(back.Kind(), value.Kind());
    }

    // A Local value read in another time zone shows the same instant in that zone.
    const std::int64_t stored = local.ToBinary();
    // The binary form was taken at the old offset, so it holds midnight UTC; at -5 hours that
    // reads as 19:00 on the day before.
    clock.SetUtcOffset(TimeSpan(-5, 0, 0));
    EXPECT_EQ(DateTime::FromBinary(stored), DateTime(2025, 12, 31, 19, 0, 0));

    // The tick field has room for more than the calendar allows, so reading must check the range,
    // both with no kind bit and with the Utc bit set.
    EXPECT_FALSE(DateTime::TryFromBinary(DateTime::MaxTicks + 1));
    EXPECT_FALSE(DateTime::TryFromBinary(
        static_cast<std::int64_t>(0x4000'0000'0000'0000ULL | 0x3FFF'FFFF'0000'0000ULL)));
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), AssertionError);
}

TEST_F(DateTimeTest, UnixTimeConversions)
{
    EXPECT_EQ(DateTime::UnixEpoch.ToUnixTimeSeconds(), 0);
    // From 1970 to 2026 there are 56 years with 14 leap days, so 20454 days of 86400 seconds, or
    // 1767225600.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1767225600), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1767225600).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1767225600123), DateTime(2026, 1, 1, 0, 0, 0, 123));
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, 123, DateTimeKind::Utc).ToUnixTimeMilliseconds(), 1767225600123);
    // Of the UTC instant: 03:00 local at UTC+3 is midnight UTC.
    EXPECT_EQ(DateTime(2026, 1, 1, 3, 0, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 1767225600);
    // Before 1970 the fraction rounds toward the past.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);
    // The lowest accepted count is the first second of year 1; one second earlier has no date to
    // stand for it.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62135596800), DateTime::MinValue);
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62135596801), AssertionError);
}

// The suffix decides the kind. Without one the digits are kept and marked Local, Z gives Utc, and
// a numeric offset is converted to the device zone and marked Local.
TEST_F(DateTimeTest, ParsesIso8601)
{
    struct ParseCase
    {
        std::string text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Seven fraction digits map one to one onto ticks, so .1234567 adds 1234567 ticks. In the last
    // row 05:06:07 at -02:30 is 07:36:07 UTC, which is 10:36:07 at +3 hours.
    const std::vector<ParseCase> cases = {
        {"2026-03-04T05:06:07", DateTime(2026, 3, 4, 5, 6, 7), DateTimeKind::Local},
        {"2026-03-04 05:06:07", DateTime(2026, 3, 4, 5, 6, 7), DateTimeKind::Local},
        {"2026-03-04T05:06:07.5", DateTime(2026, 3, 4, 5, 6, 7, 500), DateTimeKind::Local},
        {"2026-03-04T05:06:07.1234567Z", DateTime(DateTime(2026, 3, 4, 5, 6, 7).Ticks() + 1234567),
         DateTimeKind::Utc},
        {"2026-03-04T05:06:07Z", DateTime(2026, 3, 4, 5, 6, 7), DateTimeKind::Utc},
        // +01:00 is 04:06:07 UTC, which is 07:06:07 in the device zone (UTC+3).
        {"2026-03-04T05:06:07+01:00", DateTime(2026, 3, 4, 7, 6, 7), DateTimeKind::Local},
        {"2026-03-04T05:06:07-02:30", DateTime(2026, 3, 4, 10, 36, 7), DateTimeKind::Local},
    };
    for (const ParseCase& c : cases)
    {
        const auto parsed = DateTime::TryParseIso8601(c.text);
        // Stops the test here on failure, since the lines below dereference the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.expected.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }

    // Mostly near misses of the accepted form: no time part, a one-digit month, a day that
    // February lacks, a dot without digits, eight fraction digits, a shortened offset, and extra
    // characters at either end. The reader takes the whole text or nothing.
    const std::vector<std::string> garbage = {
        "",
        "garbage",
        "2026-03-04",
        "2026-3-04T05:06:07",
        "2026-13-04T05:06:07",
        "2026-02-30T05:06:07",
        "2026-03-04T24:00:00",
        "2026-03-04T05:06:07.",
        "2026-03-04T05:06:07.12345678",
        "2026-03-04T05:06:07+1:00",
        "2026-03-04T05:06:07+01",
        "2026-03-04T05:06:07Zjunk",
        " 2026-03-04T05:06:07",
        "2026/03/04T05:06:07",
    };
    for (const std::string& text : garbage)
        EXPECT_FALSE(DateTime::TryParseIso8601(text)) << text;

    // Round trip through the "o" form, for each kind that it keeps.
    for (const DateTime& value :
         {DateTime(DateTime(2026, 7, 8, 9, 10, 11).Ticks() + 42, DateTimeKind::Utc),
          DateTime(DateTime(2026, 7, 8, 9, 10, 11).Ticks() + 42, DateTimeKind::Local)})
    {
        // The extra 42 ticks are far below a millisecond, so they survive only if the text carries
        // all seven fraction digits.
        const auto back = DateTime::TryParseIso8601(value.ToString("o"));
        ASSERT_TRUE(back) << value.ToString("o");
        EXPECT_EQ(back->Ticks(), value.Ticks());
        EXPECT_EQ(back->Kind(), value.Kind());
    }
}

// The text must match the pattern from start to end, and the result is Unspecified unless the
// pattern reads a zone.
TEST_F(DateTimeTest, ParsesExactPatterns)
{
    const char* longForm = "dddd, dd MMMM yyyy|HH:mm:ss";
    const DateTime written(2026, 12, 27, 15, 48, 33);
    const auto back = DateTime::TryParseExact(written.ToString(longForm), longForm);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, written);
    EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);

    struct ExactCase
    {
        std::string text;
        std::string format;
        DateTime expected;
    };
    // Fields that the pattern lacks fall back to 1 January of year 1 at midnight, so "at 07h"
    // yields a date in year 1. 12 am is hour 0, the two-digit year 26 becomes 2026, and quoted or
    // backslashed characters are matched literally.
    const std::vector<ExactCase> cases = {
        {"27.12.2026", "dd.MM.yyyy", DateTime(2026, 12, 27)},
        {"Dec 7, 2026 3:05 PM", "MMM d, yyyy h:mm tt", DateTime(2026, 12, 7, 15, 5, 0)},
        {"12 am 1/2/26", "h tt M/d/yy", DateTime(2026, 1, 2, 0, 0, 0)},
        {"2026-12-27T15:48:33.25", "yyyy-MM-ddTHH:mm:ss.FFFFFFF", DateTime(2026, 12, 27, 15, 48, 33, 250)},
        {"2026-12-27T15:48:33", "s", DateTime(2026, 12, 27, 15, 48, 33)},
        {"Sunday, 27 December 2026 15:48:33", "F", DateTime(2026, 12, 27, 15, 48, 33)},
        {"at 07h", "'at' HH\\h", DateTime(1, 1, 1, 7, 0, 0)},
        // The era reads as the formatter writes it.
        {"A.D. 2026-12-27", "g yyyy-MM-dd", DateTime(2026, 12, 27)},
        {"a.d. 2026", "gg yyyy", DateTime(2026, 1, 1)},
        // A 24-hour field with its designator, as the formatter writes "HH tt".
        {"21:49 PM", "HH:mm tt", DateTime(1, 1, 1, 21, 49, 0)},
        {"09:49 PM", "HH:mm tt", DateTime(1, 1, 1, 21, 49, 0)},
    };
    for (const ExactCase& c : cases)
    {
        const auto parsed = DateTime::TryParseExact(c.text, c.format);
        ASSERT_TRUE(parsed) << c.text << " / " << c.format;
        EXPECT_EQ(*parsed, c.expected) << c.text << " / " << c.format;
    }

    // Day and month names, and the layout behind "D", come from the culture passed in.
    const CultureInfo& german = CultureInfo::Get("de-DE");
    const auto germanDate = DateTime::TryParseExact("Sonntag, 27. Dezember 2026", "D", german);
    ASSERT_TRUE(germanDate);
    EXPECT_EQ(*germanDate, DateTime(2026, 12, 27));

    const auto zoned = DateTime::TryParseExact("2026-03-04T05:06:07.0000000Z", "o");
    ASSERT_TRUE(zoned);
    EXPECT_EQ(zoned->Kind(), DateTimeKind::Utc);

    // The expected dates stay empty because nothing reads them here. The rows cover an impossible
    // date, one digit where two are required, hour 13 on a 12-hour clock, a 21st hour marked AM, a
    // wrong separator, an unclosed quote, and a letter g in the text where an era is wanted.
    const std::vector<ExactCase> rejected = {
        {"Monday, 27 December 2026|15:48:33", longForm, {}}, // wrong day of the week
        {"Sunday, 27 Decembre 2026|15:48:33", longForm, {}},
        {"Sunday, 27 December 2026|15:48", longForm, {}},
        {"Sunday, 27 December 2026|15:48:33 ", longForm, {}},
        {"31.02.2026", "dd.MM.yyyy", {}},
        {"1.2.2026", "dd.MM.yyyy", {}},
        {"13 pm", "h tt", {}},
        {"21 AM", "HH tt", {}},
        {"27.12.2026", "dd/MM/yyyy", {}},
        {"x", "'x", {}},
        {"g 2026", "g yyyy", {}},
    };
    for (const ExactCase& c : rejected)
        EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format)) << c.text << " / " << c.format;
}

TEST_F(DateTimeTest, FakeClockMovesWallAndMonotonicTimeTogether)
{
    // Compares addresses: the static functions must reach the fixture's own clock object, as the
    // later steps change it directly.
    EXPECT_EQ(&Clock::Current(), &clock);
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(Clock::LocalNow(), DateTime(2026, 1, 1, 15, 0, 0));
    EXPECT_EQ(Clock::LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::UtcOffset(), TimeSpan(3, 0, 0));
    EXPECT_DOUBLE_EQ(Clock::MonotonicSeconds(), 0.0);

    // One hour and half a second give 3600.5 monotonic seconds, and the wall clock moves by the
    // same amount.
    clock.Advance(TimeSpan(0, 1, 0, 0));
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 1, 1, 13, 0, 0, 500));
    EXPECT_EQ(Clock::LocalNow(), DateTime(2026, 1, 1, 16, 0, 0, 500));
    EXPECT_DOUBLE_EQ(Clock::MonotonicSeconds(), 3600.5);

    // Setting the wall clock (a user changing the device time) leaves monotonic time alone.
    clock.SetUtcNow(DateTime(2020, 5, 5, 0, 0, 0, DateTimeKind::Local));
    // The value was passed as Local, but its digits are taken as UTC with no shift by the offset,
    // and the kind is replaced.
    EXPECT_EQ(Clock::UtcNow(), DateTime(2020, 5, 5));
    EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_DOUBLE_EQ(Clock::MonotonicSeconds(), 3600.5);
    // An explicit set may move monotonic time backwards, here from 3600.5 to 10; the advance calls
    // below refuse negative steps, down to a single tick.
    clock.SetMonotonicSeconds(10.0);
    EXPECT_DOUBLE_EQ(Clock::MonotonicSeconds(), 10.0);

    EXPECT_THROW(clock.AdvanceSeconds(-1.0), AssertionError);
    EXPECT_THROW(clock.Advance(TimeSpan(-1)), AssertionError);
}

// Passing null doesn't leave the engine without a clock: it brings back a SystemClock.
TEST_F(DateTimeTest, SetNullRestoresTheSystemClock)
{
    Clock::Set(nullptr);
    EXPECT_NE(&Clock::Current(), &clock);
    EXPECT_NE(dynamic_cast<const SystemClock*>(&Clock::Current()), nullptr);

    // Real time is running here, so the checks use bounds and kinds instead of exact values.
    const DateTime now = Clock::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    EXPECT_GT(now, DateTime::UnixEpoch);
    EXPECT_EQ(Clock::LocalNow().Kind(), DateTimeKind::Local);
    const double first = Clock::MonotonicSeconds();
    EXPECT_GE(Clock::MonotonicSeconds(), first);

    // The fake clock is installed again first, so that the reset has something to undo.
    Clock::Set(&clock);
    Clock::ResetForTests();
    EXPECT_NE(dynamic_cast<const SystemClock*>(&Clock::Current()), nullptr);
}

}
}
