#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// A base for scene components that carry a text identifier set when the scene is built.
class IdentifiedBehaviour : public engine::Behaviour
{
public:
    const std::string& ID() const { return _id; }
    void SetID(std::string_view id);

private:
    std::string _id;
};

}
