/*
 * Supplies the 2 that Mid() adds to Low()'s 1.
 */
#include "hidden/Hidden.h"

int Hidden()
{
    return 2;
}
