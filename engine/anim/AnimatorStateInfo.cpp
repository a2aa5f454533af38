/*
 * Matches a state snapshot against a name by comparing hashes, short name or full path.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/Animator.h"

namespace engine
{

bool AnimatorStateInfo::IsName(std::string_view name) const
{
    // The empty snapshot matches nothing, even a name whose hash is 0.
    if (shortNameHash == 0 && fullPathHash == 0)
        return false;
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

}
