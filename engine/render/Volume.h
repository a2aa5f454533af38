#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/VolumeProfile.h"

namespace engine
{

/// Applies a post-processing profile: everywhere when global, else near its colliders
/// (not modelled). Headless: it holds the profile for the game to change and for a
/// renderer to read; there is no blending between volumes.
class Volume final : public Behaviour
{
public:
    /// The profile as assigned, possibly shared with other volumes; may be null.
    const std::shared_ptr<VolumeProfile>& sharedProfile() const { return _profile; }
    void SetSharedProfile(std::shared_ptr<VolumeProfile> profile) { _profile = std::move(profile); }
    /// The profile, made when there is none (then also the shared profile).
    VolumeProfile& profile();
    bool HasProfile() const { return _profile != nullptr; }

    bool isGlobal() const { return _isGlobal; }
    void SetIsGlobal(bool value) { _isGlobal = value; }
    /// 0..1.
    float weight() const { return _weight; }
    void SetWeight(float value);
    float priority() const { return _priority; }
    void SetPriority(float value) { _priority = value; }

private:
    std::shared_ptr<VolumeProfile> _profile;
    bool _isGlobal = true;
    float _weight = 1.0f;
    float _priority = 0.0f;
};

}
