/*
 * Adds Low()'s 1 to Hidden()'s 2, so Mid() returns 3.
 */
#include "mid/Mid.h"

#include "hidden/Hidden.h"

int Mid()
{
    return Low() + Hidden();
}
