#pragma once

namespace snowsling
{

/// Something collected items fly from (a reward, a pile); the key of the collect-target registry.
class ICollectable
{
public:
    virtual ~ICollectable() = default;
    virtual void Collect() = 0;
};

}
