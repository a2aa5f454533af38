/*
 * Reads and writes two integers straight through LocalStorage and keeps no copy in memory, so a
 * getter returns 1, not 0, until something was saved.
 */
#include "gameplay/flow/RunInfoStorage.h"

#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

void RunInfoStorage::SaveMiniLevel(int id)
{
    LocalStorage::SetInt(MINI_LEVEL_KEY, id);
}

int RunInfoStorage::GetSavedMiniLevel()
{
    return LocalStorage::GetInt(MINI_LEVEL_KEY, 1);
}

void RunInfoStorage::SavePrevLevel(int id)
{
    LocalStorage::SetInt(PREV_LEVEL_KEY, id);
}

int RunInfoStorage::GetSavedPrevLevel()
{
    return LocalStorage::GetInt(PREV_LEVEL_KEY, 1);
}

}
