/*
 * Formats the same kinds of value under several cultures and checks the symbols, month names and
 * layouts they bring. The second half covers culture lookup and the current culture, which Format
 * and ToString use when none is passed.
 */
#include "engine/core/text/Culture.h"

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/text/Format.h"
#include "tests/engine/core/text/FormatTestSupport.h"

namespace engine
{
namespace
{

using tests::ExpectAll;
using tests::FormatTest;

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

    // Comparing addresses shows that lookup ignores case and hands out one shared object per
    // culture; an unknown name falls back to the invariant one.
    EXPECT_EQ(&CultureInfo::Get("DE-de"), &german);
    EXPECT_EQ(&CultureInfo::Get("xx-YY"), &CultureInfo::Invariant());
    EXPECT_EQ(&CultureInfo::Current(), &CultureInfo::Invariant());
    // The current culture is shared state, so it stays German for later calls until ResetForTests.
    CultureInfo::SetCurrent(german);
    EXPECT_EQ(Format("{0:F1}", 2.35), "2,4");
    EXPECT_EQ(ToString(2.5), "2,5");
    CultureInfo::ResetForTests();
    EXPECT_EQ(Format("{0:F1}", 2.35), "2.4");
}

}
}
