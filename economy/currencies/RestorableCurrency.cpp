#include "economy/currencies/RestorableCurrency.h"

#include "engine/assets/JsonReader.h"

namespace snowsling
{

int RestorableCurrency::GetCountToSpawn(int amount)
{
    if (MaxValue() == 0)
        return 0;
    return Currency::GetCountToSpawn(amount);
}

void RestorableCurrency::OnSessionStart()
{
    Currency::OnSessionStart();
}

void RestorableCurrency::OnValueChanged(bool silent)
{
    Currency::OnValueChanged(silent);
}

void ReadAsset(const engine::JsonReader& reader, RestorableCurrency& asset)
{
    ReadAsset(reader, static_cast<Currency&>(asset));
    reader.Read("_maxCount", asset._maxCount);
    reader.Read("_restoreDuration", asset._restoreDuration);
    reader.Read("_restoreCount", asset._restoreCount);
}

}
