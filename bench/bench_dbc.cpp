// Load speed of the DBC reader on generated files: a small one (about 100 KB)
// and a large one (about 42 MB, 176 825 signals). The inputs are generated
// into the temporary folder at the first run and never committed.
// Peak memory: run with --benchmark_filter=Large under /usr/bin/time -v, or
// read the peak_rss_MB counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dbc/NetConfigDbcFile.h"

namespace {

namespace fs = std::filesystem;

// The generated file for these arguments; empty when it cannot be made.
std::string GeneratedFile(int messages, int seed)
{
    const fs::path path = fs::temp_directory_path()
                          / ("quarvel_bench_dbc_" + std::to_string(messages) + "_" + std::to_string(seed) + ".dbc");
    std::error_code error;
    if (fs::exists(path, error) && fs::file_size(path, error) > 0) {
        return path.string();
    }
    const std::string command = "python3 \"" QUARVEL_BENCH_GENERATORS "/gen_dbc.py\" --messages "
                                + std::to_string(messages) + " --seed " + std::to_string(seed) + " -o \""
                                + path.string() + "\" 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    return path.string();
}

// Peak resident memory of this process in MB (VmHWM), 0 when unknown.
double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) * 1024.0 / 1e6;
        }
    }
    return 0.0;
}

void LoadDbc(benchmark::State& state, int messages, int seed)
{
    const std::string path = GeneratedFile(messages, seed);
    if (path.empty()) {
        state.SkipWithError("cannot generate the input (python3 and gen_dbc.py are needed)");
        return;
    }
    const auto bytes = static_cast<int64_t>(fs::file_size(path));
    size_t signals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<NetConfigDbcFile>();
        state.ResumeTiming();
        const bool loaded = file->Load(path.c_str());
        state.PauseTiming();
        if (!loaded || file->GetStatus() != DbcLoadStatus::Loaded) {
            state.SkipWithError("the generated file did not load");
            break;
        }
        signals = file->GetSignalsCount();
        file.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["signals"] = static_cast<double>(signals);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_LoadDbcSmall(benchmark::State& state)
{
    LoadDbc(state, 70, 1);
}

void BM_LoadDbcLarge(benchmark::State& state)
{
    LoadDbc(state, 22000, 2);
}

BENCHMARK(BM_LoadDbcSmall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDbcLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
