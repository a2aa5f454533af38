#pragma once

#include "foundation/startup/DataPreloadModule.h"

namespace snowsling
{

/// Fetches the selected sled (the economy's sleds database) when it wakes; a preload module by default.
class SledPreloadModule : public DataPreloadModule
{
public:
    /// A loader that throws fails the module at its turn. An empty function removes the
    /// loader; reset by engine::ResetAllStatics.
    static void SetLoader(Loader loader);

protected:
    void Awake() override;
};

}
