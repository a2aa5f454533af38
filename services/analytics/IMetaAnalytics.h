#pragma once

#include <vector>

namespace snowsling
{

/// The meta module of the game's analytics (shop and skins).
class IMetaAnalytics
{
public:
    virtual ~IMetaAnalytics() = default;
    /// The player put on another skin; both are skin identifiers.
    virtual void TrackSkinEquipped(int oldSkin, int newSkin) = 0;
};

/// Keeps every call, in order: the stand-in until the analytics are built.
class RecordingMetaAnalytics final : public IMetaAnalytics
{
public:
    struct SkinEquipped
    {
        int oldSkin = 0;
        int newSkin = 0;
    };

    void TrackSkinEquipped(int oldSkin, int newSkin) override { skinsEquipped.push_back({oldSkin, newSkin}); }

    std::vector<SkinEquipped> skinsEquipped;
};

}
