/*
 * Declares Low() and passes iface/Iface.h on to its includers.
 */
#pragma once

#include "iface/Iface.h"

int Low();
