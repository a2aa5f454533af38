/*
 * Answers the coin queries from one database cell fetched on demand: each query calls EnsureInited
 * first, then combines the stored flags with _inited.
 */
#include "foundation/experiments/CoinsValueManager.h"

#include "foundation/database/DatabaseController.h"

namespace snowsling
{

bool CoinsValueManager::IsCoinsValueIncreased()
{
    EnsureInited();
    return _inited && _coinsValueIncreased;
}

bool CoinsValueManager::IsCoinsCountIncreased()
{
    EnsureInited();
    return _inited && _coinsCountIncreased;
}

bool CoinsValueManager::IsBothCoinsValueAndCountIncreased()
{
    EnsureInited();
    return _inited && _coinsValueIncreased && _coinsCountIncreased;
}

void CoinsValueManager::EnsureInited()
{
    // While the database is not ready _inited stays false, so the next query tries again; once it
    // is set, later changes to the cell go unnoticed.
    if (_inited || !DatabaseController::IsInitialized())
        return;
    const bool increased = DatabaseController::GetInt("Settings", "polishing190", "value") == 1;
    _coinsValueIncreased = increased;
    _coinsCountIncreased = increased;
    _inited = true;
}

}
