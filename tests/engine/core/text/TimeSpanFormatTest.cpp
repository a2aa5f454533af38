/*
 * Formats durations with the standard formats c, g and G and with custom patterns, for positive,
 * negative, zero and one-tick spans.
 */
#include "engine/core/text/Format.h"

#include <gtest/gtest.h>

#include "engine/core/TimeSpan.h"
#include "engine/core/text/Culture.h"
#include "tests/engine/core/text/FormatTestSupport.h"

namespace engine
{
namespace
{

using tests::ExpectAll;
using tests::FormatTest;

TEST_F(FormatTest, TimeSpanFormats)
{
    const TimeSpan span(0, 1, 2, 3, 450);
    // Negating the ticks of a positive span turns the sign of the whole, days and fraction
    // included.
    const TimeSpan negative(-TimeSpan(1, 2, 3, 4, 500).Ticks());
    // The default form shows a fraction only if there is one, and then with seven digits; g trims
    // the zeros. An escaped point is plain text, so it stays in 5:07. even when FF prints nothing.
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

}
}
