#pragma once

#include <string_view>

namespace snowsling
{

/// Something that grants a reward and is known by a text identifier.
class IRewardSource
{
public:
    virtual ~IRewardSource() = default;
    virtual std::string_view ID() const = 0;
};

}
