/*
 * Keeps one process-wide skin loader and hands it to StartLoading when a module wakes.
 */
#include "foundation/startup/SkinPreloadModule.h"

#include <memory>
#include <utility>

#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

engine::ProcessState<std::unique_ptr<SkinPreloadModule::Loader>> g_loader;

}

void SkinPreloadModule::SetLoader(Loader loader)
{
    *g_loader = loader ? std::make_unique<Loader>(std::move(loader)) : nullptr;
}

void SkinPreloadModule::Awake()
{
    // Read once, so SetLoader must run before the wake.
    StartLoading(g_loader->get());
}

}
