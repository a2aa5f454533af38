/*
 * Builds the animator state that plays a clip.
 */
#include "engine/anim/AnimationClip.h"

namespace engine
{

AnimatorState AnimationClip::ToState() const
{
    AnimatorState state;
    state.name = name;
    state.length = length;
    state.loop = loop;
    return state;
}

}
