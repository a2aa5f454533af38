#pragma once

#include <exception>
#include <functional>

#include "foundation/startup/PreloadModule.h"

namespace snowsling
{

/// A start-up module that asks a loader for data when it wakes and is ready once the loader has
/// delivered. The loaders are seams set by the layers that own the data (the economy's skins and
/// sleds); without one the module is ready at once.
class DataPreloadModule : public PreloadModule
{
public:
    /// Called with a callback to run once the data is there (now or in a later frame).
    using Loader = std::function<void(std::function<void()> delivered)>;

    /// Rethrows what the loader threw, so that the pipeline reports the failure at this
    /// module's turn instead of waiting forever.
    void PreloadExplicit() override;

protected:
    /// Runs the loader, or marks the module ready when there is none.
    void StartLoading(const Loader* loader);

private:
    std::exception_ptr _loadFailure;
};

}
