#include "gameplay/levels/FinishFirework.h"

namespace snowsling
{

void FinishFirework::Play() {}

}
