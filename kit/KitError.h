#pragma once

#include <stdexcept>

namespace kit
{

/// What the kit throws when it cannot start (YRBCore::Setup).
class KitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}
