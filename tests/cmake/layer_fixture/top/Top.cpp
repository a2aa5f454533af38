/*
 * Passes on Mid()'s result, 3, without changing it.
 */
#include "mid/Mid.h"
#include "top/Extra.h"

int Top()
{
    return Mid();
}
