/*
 * Returns a reference into the kit's process-wide state, not a copy.
 */
#include "kit/KitSettings.h"

#include "kit/KitState.h"

namespace kit
{

KitSettings& KitSettings::Current()
{
    return detail::State().data.settings;
}

}
