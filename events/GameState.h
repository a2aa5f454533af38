#pragma once

#include <cstdint>
#include <string>

namespace snowsling
{

/// The game's state as the game manager holds it. `LevelComplete` and `None` are never
/// entered; `None` on a window means its visibility does not follow the game state.
enum class GameState : std::int32_t
{
    Menu = 0,
    Play = 1,
    GameOver = 2,
    Slingshot = 3,
    LevelComplete = 4,
    None = 5,
    Shop = 6,
    LevelUp = 7,
    ChestOpening = 8,
};

/// The value's name ("Menu"), or its number for a value outside the list.
inline std::string ToString(GameState state)
{
    switch (state)
    {
    case GameState::Menu:
        return "Menu";
    case GameState::Play:
        return "Play";
    case GameState::GameOver:
        return "GameOver";
    case GameState::Slingshot:
        return "Slingshot";
    case GameState::LevelComplete:
        return "LevelComplete";
    case GameState::None:
        return "None";
    case GameState::Shop:
        return "Shop";
    case GameState::LevelUp:
        return "LevelUp";
    case GameState::ChestOpening:
        return "ChestOpening";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}

}
