/*
 * Starts the provider with the given player pointer, null included.
 */
#include "foundation/services/PlayerProvider.h"

namespace snowsling
{

PlayerProvider::PlayerProvider(IPlayerEntity* player) : _player(player) {}

}
