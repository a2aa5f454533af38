#pragma once

#include "foundation/toolkit/PoolType.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// How one template's pool is sized: the initial storage of a Stack pool (no instance is made
/// in advance), the most inactive instances the pool keeps (instances returned beyond it are
/// destroyed) and the kind of pool. Loaded from "Pools/<name>.json".
class PoolConfig
{
public:
    PoolConfig() = default;
    PoolConfig(int basePooledAmount, int maxPooledAmount, PoolType poolType)
        : _basePooledAmount(basePooledAmount), _maxPooledAmount(maxPooledAmount), _poolType(poolType)
    {
    }

    int BasePooledAmount() const { return _basePooledAmount; }
    int MaxPooledAmount() const { return _maxPooledAmount; }
    PoolType GetPoolType() const { return _poolType; }

    /// Reads {"basePooledAmount": 10, "maxPooledAmount": 20, "poolType": "Stack"}; poolType is
    /// 0 / 1 or "Stack" / "LinkedList". Any other poolType logs an error and reads Stack.
    friend void ReadAsset(const engine::JsonReader& reader, PoolConfig& config);

private:
    int _basePooledAmount = 10;
    int _maxPooledAmount = 20;
    PoolType _poolType = PoolType::Stack;
};

}
