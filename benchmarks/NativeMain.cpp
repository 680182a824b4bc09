// The portable code under Google Benchmark. Prints each workload's cost in nanoseconds of processor time a frame.

#include "benchmarks/GateWorkloads.h"
#include "benchmarks/Yardstick.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int repetitions = 30;

/// Whatever else the machine does can only add time, so the fastest repetition is the truest.
class FastestRunReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        if (runs.empty() || runs.front().run_type != Run::RT_Iteration)
            return;
        const Run fastest = std::ranges::min(runs, {}, &Run::GetAdjustedCPUTime);
        reportFigure(fastest.run_name.function_name, fastest.GetAdjustedCPUTime() / Workload::signalFrames);
    }
};

void measure(benchmark::State& state, const NamedWorkload& named) {
    const std::unique_ptr<Workload> workload = named.make();
    workload->play(); // Lets the ramps end and the caches fill.
    while (state.KeepRunning())
        workload->play();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<NamedWorkload> workloads = gateWorkloads();
    workloads.push_back({"yardstick", [] { return std::make_unique<Yardstick>(); }});
    for (const NamedWorkload& workload : workloads)
        benchmark::RegisterBenchmark(workload.name.c_str(), measure, workload)->Iterations(1)->Repetitions(repetitions);

    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
