#include "foundation/startup/SledPreloadModule.h"

#include <memory>
#include <utility>

#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

std::unique_ptr<SledPreloadModule::Loader> g_loader;

void ResetLoader()
{
    g_loader.reset();
}

}

void SledPreloadModule::SetLoader(Loader loader)
{
    engine::RegisterStaticReset(&ResetLoader);
    g_loader = loader ? std::make_unique<Loader>(std::move(loader)) : nullptr;
}

void SledPreloadModule::Awake()
{
    StartLoading(g_loader.get());
}

}
