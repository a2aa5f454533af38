#pragma once

#include "foundation/startup/DataPreloadModule.h"

namespace snowsling
{

/// Fetches the rider skin data (the economy's skins database) when it wakes; a preload module by default.
class SkinPreloadModule : public DataPreloadModule
{
public:
    /// A loader that throws fails the module at its turn. An empty function removes the
    /// loader; reset by engine::ResetAllStatics.
    static void SetLoader(Loader loader);

protected:
    void Awake() override;
};

}
