#pragma once

#include "engine/core/Application.h"

namespace snowsling::app
{

/// The game's names for the engine: product "Snowsling", data folder "snowsling"
/// ("snowsling-data" without a home), SNOWSLING_DATA_DIR, SNOWSLING_RESOURCES_DIR and the
/// repository's assets/resources.
engine::ProductIdentity GameIdentity();

/// Hands GameIdentity() to the engine. The executable calls it first, before any folder is
/// read; test and benchmark programs call it so they see the game's folders too.
void ApplyGameIdentity();

}
