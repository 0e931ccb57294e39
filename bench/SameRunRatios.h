#pragma once

// The figures of a benchmark program are ratios between benchmarks of the same run: absolute
// times on this shared machine move by 2x from run to run, ratios hold.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Prints every run as the console does and keeps its time per iteration under the benchmark's
// name ("BM_Frame/0"); with repetitions, the median counts.
class SameRunRatios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            mSeconds[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
    }

    // Median seconds per iteration; 0 when the benchmark did not run.
    double getSeconds(const std::string& name) const
    {
        auto found = mSeconds.find(name);
        if (found == mSeconds.end() || found->second.empty())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    // One line "what: R x (A ms / B ms), goal ...": `over` measured against `under`.
    void printRatio(const char* what, const std::string& over, const std::string& under, const char* goal) const
    {
        double a = getSeconds(over);
        double b = getSeconds(under);
        if (a <= 0 || b <= 0) {
            std::printf("%s: not measured in this run\n", what);
            return;
        }
        std::printf("%s: %.2fx (%.4g ms / %.4g ms), goal %s\n", what, a / b, a * 1e3, b * 1e3, goal);
    }

    // Runs the benchmarks the command line picks (interleaved, repeated `repetitions` times
    // unless the command line says otherwise), then `summary` prints the ratios.
    static int runAll(int argc, char** argv, int repetitions, const std::function<void(const SameRunRatios&)>& summary)
    {
        std::vector<std::string> defaults = { "--benchmark_repetitions=" + std::to_string(repetitions),
            "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=false" };
        std::vector<char*> args(argv, argv + argc);
        args.insert(args.begin() + 1, defaults.size(), nullptr);
        for (std::size_t i = 0; i < defaults.size(); ++i)
            args[i + 1] = defaults[i].data();
        int count = static_cast<int>(args.size());
        benchmark::Initialize(&count, args.data());
        if (benchmark::ReportUnrecognizedArguments(count, args.data()))
            return 1;
        SameRunRatios ratios;
        benchmark::RunSpecifiedBenchmarks(&ratios);
        benchmark::Shutdown();
        summary(ratios);
        return 0;
    }

private:
    std::map<std::string, std::vector<double>> mSeconds;
};
