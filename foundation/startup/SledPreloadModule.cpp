/*
 * Keeps one process-wide sled loader and hands it to StartLoading when a module wakes.
 */
#include "foundation/startup/SledPreloadModule.h"

#include <memory>
#include <utility>

#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

engine::ProcessState<std::unique_ptr<SledPreloadModule::Loader>> g_loader;

}

void SledPreloadModule::SetLoader(Loader loader)
{
    *g_loader = loader ? std::make_unique<Loader>(std::move(loader)) : nullptr;
}

void SledPreloadModule::Awake()
{
    // Read once, so SetLoader must run before the wake.
    StartLoading(g_loader->get());
}

}
