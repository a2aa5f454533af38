#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// Answers whether coins are worth more and come in greater numbers, from
/// "Settings" / "polishing190" / "value" (on only when exactly 1; both answers share it).
///
/// Each query first reads the cell if it has not been read and the database is initialised;
/// it is read once for the component's life. Until then every query answers false.
class CoinsValueManager : public engine::Behaviour
{
public:
    bool IsCoinsValueIncreased();
    bool IsCoinsCountIncreased();
    bool IsBothCoinsValueAndCountIncreased();

    /// Whether the cell has been read.
    bool inited() const { return _inited; }

private:
    void EnsureInited();

    bool _inited = false;
    bool _coinsValueIncreased = false;
    bool _coinsCountIncreased = false;
};

}
