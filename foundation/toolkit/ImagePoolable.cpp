/*
 * Raises OnPooled only while its listener count is above zero.
 */
#include "foundation/toolkit/ImagePoolable.h"

namespace snowsling
{

void ImagePoolable::Pool()
{
    if (OnPooled.Count() > 0)
        OnPooled.Invoke();
}

}
