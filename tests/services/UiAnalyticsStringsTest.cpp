/*
 * Feeds ToSnakeCase a table of names and compares the exact result; the input is streamed in
 * quotes so that a failing row can be told apart.
 */
#include "services/analytics/UiAnalyticsStrings.h"

#include <gtest/gtest.h>

namespace snowsling
{
namespace
{

TEST(UiAnalyticsStringsTest, ToSnakeCaseSplitsWordsAcronymsAndSeparators)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    // Digits stay with the word before them, and a run of separators gives one underscore, none at
    // either end.
    const Case cases[] = {
        {"GameOverScoreWindow", "game_over_score_window"},
        {"UIManager", "ui_manager"},
        {"IAPStoreUI", "iap_store_ui"},
        {"Level2Complete", "level2_complete"},
        {"shop", "shop"},
        {"Popup (1)", "popup_1"},
        {"__Shop  - Window__", "shop_window"},
        {"Shop_Window", "shop_window"},
        {"ABC", "abc"},
        {"", ""},
        {"***", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiAnalyticsStrings::ToSnakeCase(c.input), c.expected) << '"' << c.input << '"';
}

}
}
