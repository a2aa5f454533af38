#pragma once

#include <string_view>

namespace snowsling
{

/// The two stored integers that go with the run records: the mini-level reached and the
/// overall index of the level loaded last. The attempt tracker keeps its own level index
/// under another key ("attempt_prev_level"), so the two never overwrite each other.
struct RunInfoStorage
{
    static constexpr std::string_view MINI_LEVEL_KEY = "minimission_index";
    static constexpr std::string_view PREV_LEVEL_KEY = "prev_level";

    static void SaveMiniLevel(int id);
    /// 1 when nothing is stored.
    static int GetSavedMiniLevel();
    static void SavePrevLevel(int id);
    /// 1 when nothing is stored.
    static int GetSavedPrevLevel();
};

}
