/*
 * Declares one function and passes low/Low.h on to whatever includes it.
 */
#pragma once

#include "low/Low.h"

int Mid();
