#pragma once

#include <string>

#include "engine/anim/AnimatorController.h"

namespace engine
{

/// An animation as game code refers to it: a name, a length and whether it loops. Headless,
/// so there are no curves: an animator plays a clip through the state named like it, which
/// is how clips are asked for (`animator.CrossFade(clip, 0.15f)`, `info.IsName(clip.name)`)
/// and how the time left of a clip is worked out (`clip.length` over the speeds).
///
/// A plain value: components keep the clips they play by value (or shared, when optional).
struct AnimationClip
{
    std::string name;
    /// Seconds at speed 1.
    float length = 1.0f;
    bool loop = false;

    /// The animator state that plays this clip: same name, length and looping, speed 1, no
    /// speed parameter. Builders of controllers use it so the two never disagree.
    AnimatorState ToState() const;
};

}
