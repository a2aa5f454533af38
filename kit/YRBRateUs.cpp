/*
 * Counts rating prompt requests in the shared kit state.
 */
#include "kit/YRBRateUs.h"

#include "kit/KitState.h"

namespace kit
{

void YRBRateUs::Popup()
{
    ++detail::State().data.ratePrompts;
}

}
