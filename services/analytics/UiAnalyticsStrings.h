#pragma once

#include <string>
#include <string_view>

namespace snowsling
{

/// Texts of interface analytics.
struct UiAnalyticsStrings
{
    UiAnalyticsStrings() = delete;

    /// Lower snake case of an object or type name: "GameOverScoreWindow" gives
    /// "game_over_score_window", "UIManager" gives "ui_manager". Letters and digits are kept in
    /// lower case; a word starts at an upper-case letter that follows a lower-case letter or a
    /// digit, or that is followed by a lower-case letter after an upper-case one (the end of an
    /// acronym). Every other character separates words; separators are never doubled, leading
    /// or trailing. ASCII only: other bytes separate words too. Empty gives empty.
    static std::string ToSnakeCase(std::string_view value);
};

}
