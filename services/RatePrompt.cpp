/*
 * Forwards the request for a rating popup to the kit.
 */
#include "services/RatePrompt.h"

#include "kit/YRBRateUs.h"

namespace snowsling
{

void RatePrompt::Show()
{
    kit::YRBRateUs::Popup();
}

}
