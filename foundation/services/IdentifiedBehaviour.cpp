/*
 * Copies the given text into the component, replacing any earlier identifier.
 */
#include "foundation/services/IdentifiedBehaviour.h"

namespace snowsling
{

void IdentifiedBehaviour::SetID(std::string_view id)
{
    _id = id;
}

}
