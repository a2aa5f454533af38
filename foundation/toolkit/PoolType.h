#pragma once

namespace snowsling
{

/// How a pool keeps its inactive instances: a growable array (last in, first out) or a
/// linked list. The numbers are the ones stored in pool configuration files.
enum class PoolType
{
    Stack = 0,
    LinkedList = 1,
};

}
