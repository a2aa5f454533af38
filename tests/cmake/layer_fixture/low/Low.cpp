/*
 * Returns kIface, 1, which arrives through low/Low.h's own include.
 */
#include "low/Low.h"

int Low()
{
    return kIface;
}
