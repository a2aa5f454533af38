#include <benchmark/benchmark.h>

#include "engine/core/Statics.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/ObjectResolver.h"

namespace
{

class ILeft
{
public:
    virtual ~ILeft() = default;
};

class Left : public ILeft
{
};

class Right
{
};

class Service
{
public:
    using Inject = engine::Ctor<ILeft&, Right&>;
    Service(ILeft& left, Right& right) : left(left), right(right) {}
    ILeft& left;
    Right& right;
};

void RegisterAll(engine::ContainerBuilder& builder)
{
    builder.Register<Left>().As<ILeft>();
    builder.Register<Right>();
    builder.Register<Service>();
}

/// Resolving a service whose single instance already exists: one table lookup.
void BM_ResolveCached(benchmark::State& state)
{
    engine::ContainerBuilder builder;
    RegisterAll(builder);
    auto container = builder.Build();
    container->Resolve<Service>();
    for (auto _ : state)
        benchmark::DoNotOptimize(&container->Resolve<Service>());
    container.reset();
    engine::ResetAllStatics();
}
BENCHMARK(BM_ResolveCached);

/// Building a container of three registrations, with nothing resolved.
void BM_Build(benchmark::State& state)
{
    for (auto _ : state)
    {
        engine::ContainerBuilder builder;
        RegisterAll(builder);
        auto container = builder.Build();
        benchmark::DoNotOptimize(container.get());
    }
    engine::ResetAllStatics();
}
BENCHMARK(BM_Build);

/// The same plus the first resolution of a service with two dependencies (three objects
/// made); the difference from BM_Build is the cost of that first resolution.
void BM_BuildAndFirstResolve(benchmark::State& state)
{
    for (auto _ : state)
    {
        engine::ContainerBuilder builder;
        RegisterAll(builder);
        auto container = builder.Build();
        benchmark::DoNotOptimize(&container->Resolve<Service>());
    }
    engine::ResetAllStatics();
}
BENCHMARK(BM_BuildAndFirstResolve);

}

BENCHMARK_MAIN();
