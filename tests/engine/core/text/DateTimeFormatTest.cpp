/*
 * Formats dates with standard one-letter formats and with custom patterns, and compares the texts
 * in one table. The sample dates differ in kind, because the zone specifiers print something else
 * for UTC, local and unspecified dates.
 */
#include "engine/core/text/Format.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/text/Culture.h"
#include "tests/engine/core/text/FormatTestSupport.h"

namespace engine
{
namespace
{

using tests::ExpectAll;
using tests::FormatTest;

TEST_F(FormatTest, DateFormats)
{
    // The clock's two-hour offset is what local dates print as +02:00, so the result does not hang
    // on the zone of the machine running the test.
    FakeClock clock(DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
    Clock::Set(&clock);
    const DateTime date(2026, 12, 27, 15, 48, 33, 120);
    const DateTime morning(2026, 3, 4, 5, 6, 7);
    const DateTime utc(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    // Takes over the clock reading of utc without converting it. The added 1234567 ticks of 100 ns
    // make 0.1234567 s, which fills all seven fraction digits.
    const DateTime local = DateTime(utc.Ticks() + 1234567, DateTimeKind::Local);
    // A lone letter is a standard format, and a percent sign turns it into a custom one: d gives
    // 03/04/2026 but %d gives 4. Fraction letters f keep zeros and F drops them, so .120 becomes
    // .12, and a zero fraction takes its point with it. Both 0:30 and 12:30 show hour 12 under hh.
    // A slash stands for the culture's date separator, hence the points in the German row.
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

}
}
