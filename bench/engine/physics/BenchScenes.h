#pragma once

// Header only, for the physics benchmarks: the world reset and the terrain they share.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/physics/TerrainData.h"

namespace engine::bench
{

/// A clean process state with one scene, the fake clock and no console output.
inline void StartWorld(FakeClock& clock)
{
    ResetAllStatics();
    Debug::SetConsoleOutput(false);
    Clock::Set(&clock);
    SceneManager::CreateScene("Bench");
}

/// Rolling hills: heights 0..1 from two crossed waves.
inline std::shared_ptr<TerrainData> MakeHills(int resolution, const Vector3& size)
{
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(resolution);
    data->SetSize(size);
    std::vector<std::vector<float>> heights(static_cast<std::size_t>(resolution),
                                            std::vector<float>(static_cast<std::size_t>(resolution)));
    for (int y = 0; y < resolution; ++y)
        for (int x = 0; x < resolution; ++x)
            heights[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.21f) +
                0.25f * std::cos(static_cast<float>(y) * 0.17f);
    data->SetHeights(0, 0, heights);
    return data;
}

}
