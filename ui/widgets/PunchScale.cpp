/*
 * Resets the local scale to one, then punches all axes equally by `_force`.
 */
#include "ui/widgets/PunchScale.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace snowsling
{

void PunchScale::Apply()
{
    transform().SetLocalScale(engine::Vector3::one);
    engine::Tween::PunchScale(transform(), engine::Vector3::one * _force, _duration);
}

}
