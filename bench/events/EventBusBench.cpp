// Raising an event on the bus against a plain loop over std::function handlers of the
// same size, with the allocations made per raise counted by a replaced operator new.

#include <cstddef>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "events/EventBus.h"

namespace
{

struct BenchEvent : snowsling::IEvent
{
    int value = 0;
    float weight = 0.0f;
};

struct Receiver
{
    long long sum = 0;

    void OnBench(const BenchEvent& event) { sum += event.value; }
};

// Reports allocations per raise made inside the timed loop.
class AllocationCounter
{
public:
    explicit AllocationCounter(benchmark::State& state)
        : _state(state), _start(engine::bench::AllocationCount())
    {
    }
    ~AllocationCounter()
    {
        const std::size_t made = engine::bench::AllocationCount() - _start;
        _state.counters["allocs_per_raise"] =
            _state.iterations() == 0 ? 0.0
                                     : static_cast<double>(made) / static_cast<double>(_state.iterations());
    }

private:
    benchmark::State& _state;
    std::size_t _start;
};

void BM_EventBusRaise(benchmark::State& state)
{
    using Bus = snowsling::EventBus<BenchEvent>;
    Bus::Clear();
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (Receiver& receiver : receivers)
        Bus::Register(snowsling::Bind<&Receiver::OnBench>(&receiver));
    BenchEvent event;
    event.value = 1;
    Bus::Raise(event); // the one lazy sort happens here, outside the timing

    {
        AllocationCounter counter(state);
        for (auto _ : state)
        {
            Bus::Raise(event);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(receivers.data());
    Bus::Clear();
}

void BM_StdFunctionLoop(benchmark::State& state)
{
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(const BenchEvent&)>> handlers;
    for (Receiver& receiver : receivers)
        handlers.emplace_back([r = &receiver](const BenchEvent& event) { r->OnBench(event); });
    BenchEvent event;
    event.value = 1;

    {
        AllocationCounter counter(state);
        for (auto _ : state)
        {
            for (const auto& handler : handlers)
                handler(event);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(receivers.data());
}

BENCHMARK(BM_EventBusRaise)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(10)->Arg(100);

}

BENCHMARK_MAIN();
