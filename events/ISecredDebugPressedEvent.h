#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The menu's hidden developer button was pressed. Raised only in the default form.
struct ISecredDebugPressedEvent : IEvent
{
};

}
