// The event bus against raw code doing the same work, each pair in one run (the ratios
// are printed after the table by RunWithBaselineRatios, BaselineRatio.h):
// - BM_Raise/N against BM_Raise_Baseline/N: one raise of an 8-byte event to N
//   member-function handlers, against a plain loop over N std::function objects calling the
//   same member (allocations per raise counted by a replaced operator new);
// - BM_RegisterDeregister/N against BM_RegisterDeregister_Baseline/N: registering N
//   handlers, deregistering them in a shuffled order and one raise that drops the emptied
//   slots, against a std::vector of (receiver, call) slots with a std::unordered_map from
//   handler to slot doing the same duplicate check, removal and compaction. `per_handler`
//   is the time per handler; flat across N means linear.
// SNOWSLING_BENCH_ITERATIONS=n fixes every benchmark's iteration count, so that an
// instruction count (valgrind --tool=callgrind) divides by a known number of iterations.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BaselineRatio.h"
#include "bench/alloc/AllocationCounter.h"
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

using Bus = snowsling::EventBus<BenchEvent>;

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

BenchEvent OneEvent()
{
    BenchEvent event;
    event.value = 1;
    return event;
}

void BM_Raise(benchmark::State& state)
{
    Bus::Clear();
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (Receiver& receiver : receivers)
        Bus::Register(snowsling::Bind<&Receiver::OnBench>(&receiver));
    const BenchEvent event = OneEvent();
    Bus::Raise(event); // the one lazy sort (if any) happens here, outside the timing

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

void BM_Raise_Baseline(benchmark::State& state)
{
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(const BenchEvent&)>> handlers;
    for (Receiver& receiver : receivers)
        handlers.emplace_back([r = &receiver](const BenchEvent& event) { r->OnBench(event); });
    const BenchEvent event = OneEvent();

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

// The same shuffled deregistration order for both sides of a pair.
std::vector<std::size_t> ShuffledOrder(std::size_t count)
{
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(12345U));
    return order;
}

void PerHandler(benchmark::State& state)
{
    state.counters["per_handler"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RegisterDeregister(benchmark::State& state)
{
    Bus::Clear();
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::size_t> order = ShuffledOrder(receivers.size());
    const BenchEvent event = OneEvent();
    for (auto _ : state)
    {
        for (Receiver& receiver : receivers)
            Bus::Register(snowsling::Bind<&Receiver::OnBench>(&receiver));
        for (const std::size_t i : order)
            Bus::Deregister(snowsling::Bind<&Receiver::OnBench>(&receivers[i]));
        Bus::Raise(event); // drops the emptied slots
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(receivers.data());
    PerHandler(state);
    Bus::Clear();
}

void BM_RegisterDeregister_Baseline(benchmark::State& state)
{
    using Call = void (*)(void*, const BenchEvent&);
    struct Slot
    {
        void* receiver = nullptr;
        Call call = nullptr;
    };
    struct Key
    {
        void* receiver;
        Call call;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const
        {
            return std::hash<void*>{}(key.receiver) ^ (std::hash<Call>{}(key.call) * 31U);
        }
    };
    const Call call = [](void* receiver, const BenchEvent& event) {
        static_cast<Receiver*>(receiver)->OnBench(event);
    };

    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::size_t> order = ShuffledOrder(receivers.size());
    std::vector<Slot> slots;
    std::unordered_map<Key, std::size_t, KeyHash> index;
    for (auto _ : state)
    {
        for (Receiver& receiver : receivers)
        {
            if (index.try_emplace(Key{&receiver, call}, slots.size()).second)
                slots.push_back({&receiver, call});
        }
        for (const std::size_t i : order)
        {
            const auto found = index.find(Key{&receivers[i], call});
            if (found != index.end())
            {
                slots[found->second] = {};
                index.erase(found);
            }
        }
        std::erase_if(slots, [](const Slot& slot) { return slot.call == nullptr; });
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(slots.data());
    PerHandler(state);
}

// Reads SNOWSLING_BENCH_ITERATIONS once, at registration.
void FixedIterations(benchmark::internal::Benchmark* benchmark)
{
    const char* fixed = std::getenv("SNOWSLING_BENCH_ITERATIONS");
    if (fixed != nullptr && std::atoll(fixed) > 0)
        benchmark->Iterations(std::atoll(fixed));
}

void RaiseSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1)->Arg(10)->Arg(100);
    FixedIterations(benchmark);
}

void RegisterSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Arg(50000);
    FixedIterations(benchmark);
}

BENCHMARK(BM_Raise)->Apply(RaiseSizes);
BENCHMARK(BM_Raise_Baseline)->Apply(RaiseSizes);
BENCHMARK(BM_RegisterDeregister)->Apply(RegisterSizes);
BENCHMARK(BM_RegisterDeregister_Baseline)->Apply(RegisterSizes);

}

int main(int argc, char** argv)
{
    return snowsling::bench::RunWithBaselineRatios(argc, argv);
}
