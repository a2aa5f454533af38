/*
 * Turns a loader's callback into module readiness, and keeps an exception thrown by the loader
 * until PreloadExplicit can pass it on.
 */
#include "foundation/startup/DataPreloadModule.h"

#include "engine/core/Ref.h"

namespace snowsling
{

void DataPreloadModule::PreloadExplicit()
{
    if (_loadFailure)
        std::rethrow_exception(_loadFailure);
}

void DataPreloadModule::StartLoading(const Loader* loader)
{
    // Calling an empty std::function would throw, so a loader that was never set counts as none.
    if (loader == nullptr || !*loader)
    {
        SetIsReady(true);
        return;
    }
    // The delivery may come after this module is gone.
    engine::Ref<DataPreloadModule> self(this);
    try
    {
        (*loader)([self] {
            if (DataPreloadModule* module = self.TryGet())
                module->SetIsReady(true);
        });
    }
    catch (...)
    {
        _loadFailure = std::current_exception();
    }
}

}
