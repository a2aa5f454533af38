#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The daily-task panel was opened. Raised only in the default form.
struct QuestsReviewedEvent : IEvent
{
};

}
