// The event bus against the raw code doing the same work, in pairs within one run:
// - raise/bus/N against raise/raw/N: one raise of an 8-byte event to N member-function
//   handlers, against a plain loop over N std::function objects calling the same member
//   (allocations per raise counted by a replaced operator new);
// - register/bus/N against register/raw/N: registering N handlers, deregistering them in a
//   shuffled order and one raise that drops the emptied slots, against a std::vector of
//   (receiver, call) slots with a std::unordered_map from handler to slot doing the same
//   duplicate check, removal and compaction. `per_handler` is the time per handler; flat
//   across N means linear.
// After the usual table the program prints "bus/raw" for each pair: the ratio of the
// median real times when run with --benchmark_repetitions, else of the single runs.
// SNOWSLING_BENCH_ITERATIONS=n fixes every benchmark's iteration count, so that an
// instruction count (valgrind --tool=callgrind) divides by a known number of iterations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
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

void RaiseOnBus(benchmark::State& state)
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

void RaiseRaw(benchmark::State& state)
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

void RegisterOnBus(benchmark::State& state)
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

void RegisterRaw(benchmark::State& state)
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

/// The console table, then "bus/raw" per pair (benchmarks named "<pair>/bus/<n>" and
/// "<pair>/raw/<n>"), from the medians when repetitions give them.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            const std::string& name = run.run_name.function_name;
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos)
                continue;
            Pair& pair = _pairs[name.substr(0, slash) + "/" + run.run_name.args];
            Side& side = name.substr(slash + 1) == "bus" ? pair.bus : pair.raw;
            // A median replaces the single runs; without one, the last run counts.
            if (median || !side.median)
                side = {run.GetAdjustedRealTime(), median};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        GetOutputStream() << "\nbus/raw (real time" << (AnyMedian() ? ", medians" : "") << "):\n";
        for (const auto& [name, pair] : _pairs)
        {
            if (pair.bus.time > 0.0 && pair.raw.time > 0.0)
                GetOutputStream() << "  " << name << "  " << pair.bus.time / pair.raw.time << "x\n";
        }
    }

private:
    struct Side
    {
        double time = 0.0;
        bool median = false;
    };
    struct Pair
    {
        Side bus;
        Side raw;
    };

    bool AnyMedian() const
    {
        return std::any_of(_pairs.begin(), _pairs.end(),
                           [](const auto& entry) { return entry.second.bus.median; });
    }

    std::map<std::string, Pair> _pairs;
};

void RegisterAll()
{
    const char* fixed = std::getenv("SNOWSLING_BENCH_ITERATIONS");
    const long long iterations = fixed != nullptr ? std::atoll(fixed) : 0;
    const auto add = [iterations](const char* name, void (*function)(benchmark::State&),
                                  std::initializer_list<std::int64_t> sizes) {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t size : sizes)
            benchmark->Arg(size);
        if (iterations > 0)
            benchmark->Iterations(iterations);
    };
    add("raise/bus", &RaiseOnBus, {1, 10, 100});
    add("raise/raw", &RaiseRaw, {1, 10, 100});
    add("register/bus", &RegisterOnBus, {1000, 10000, 50000});
    add("register/raw", &RegisterRaw, {1000, 10000, 50000});
}

}

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
