#pragma once

#include <string_view>

namespace snowsling
{

/// The boot scene (build index 0): the start-up pipeline and the loading window.
inline constexpr std::string_view kBootSceneName = "Boot";
inline constexpr int kBootSceneBuildIndex = 0;
/// The game scene (build index 1): the root scope, the game manager and the pools.
inline constexpr std::string_view kGameSceneName = "Game";
inline constexpr int kGameSceneBuildIndex = 1;

void RegisterBootScene();
void RegisterGameScene();
/// Every scene the game loads: boot, database and game.
void RegisterGameScenes();

}
