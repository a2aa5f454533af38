#pragma once

#include "engine/math/Vector3.h"

namespace snowsling
{

/// What the game-over windows show of a settled run, handed over once its coin throw landed.
struct GameOverInfo
{
    /// Where the coins were thrown from.
    engine::Vector3 SpawnPoint;
    /// Coins earned for the distance (the air-time reward not included).
    int CoinsCount = 0;
    /// Reported only; nothing is credited.
    int DiamondsCount = 0;
    /// The distance, rounded half to even.
    int Score = 0;
    /// The income upgrade's multiplier.
    float Multiplier = 1.0f;
    float AirTimeReward = 0.0f;
    /// The income magic booster was active when the throw landed.
    bool MagicBoosted = false;
    /// The income booster's multiplier, whether or not it was active.
    float MagicMultiplier = 1.0f;
    int BatteriesCollected = 0;

    /// The score window multiplies the reward through this.
    void AddCoins(int count) { CoinsCount += count; }
};

}
