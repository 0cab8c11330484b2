// Building the network tree of the main window (offscreen) from generated DBC
// files of 11 000 and 22 000 messages (gen_dbc.py, seed 2; about 21 and 42 MB).
// The inputs are generated into the temporary folder at the first run and
// never committed. The time per message should stay about the same as the
// file doubles.
//
//   bench_net_tree                 the rows alone and the whole window build
//   bench_net_tree --once MESSAGES one load and one window build in this
//                                  process; prints the seconds of each step,
//                                  the items and the peak RSS
#include <benchmark/benchmark.h>

#include "BenchInputs.h"

#include "KVO.h"
#include "views/NetTreeRows.h"

#include "quarvel/INetConfig.h"

#include <QApplication>
#include <QTreeWidget>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int Seed = 2;

// A hidden window bound to the library beside the program, with the file loaded.
std::unique_ptr<KVO> LoadedWindow(const std::string& path)
{
    KVO::SetLibraryFolder(KVO_PROGRAM_FOLDER);
    auto window = std::make_unique<KVO>(nullptr, KVO::WindowMode, nullptr);
    if (!window->IsLibraryBound() || path.empty()
        || window->GetNetConfig()->LoadDbc(path.c_str()) != NetLoadResult::Ok) {
        return nullptr;
    }
    return window;
}

void BM_NetTreeRows(benchmark::State& state)
{
    const std::unique_ptr<KVO> window = LoadedWindow(bench::GeneratedDbcFile(static_cast<int>(state.range(0)), Seed));
    if (!window) {
        state.SkipWithError("cannot generate or load the input (python3 and gen_dbc.py are needed)");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        rows = NetTreeRows::Build(window->GetNetConfig()).rows.size();
    }
    state.counters["items"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NetTreeRows)->Arg(11000)->Arg(22000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildNetworkTree(benchmark::State& state)
{
    const std::unique_ptr<KVO> window = LoadedWindow(bench::GeneratedDbcFile(static_cast<int>(state.range(0)), Seed));
    if (!window) {
        state.SkipWithError("cannot generate or load the input (python3 and gen_dbc.py are needed)");
        return;
    }
    for (auto _ : state) {
        window->BuildNetworkTree();
    }
    state.counters["peak_rss_MB"] = static_cast<double>(bench::PeakResidentKilobytes()) / 1024.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildNetworkTree)->Arg(11000)->Arg(22000)->Unit(benchmark::kMillisecond)->Iterations(3);

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int RunOnce(int messages)
{
    const std::string path = bench::GeneratedDbcFile(messages, Seed);
    const long before = bench::PeakResidentKilobytes();
    const auto loadStart = std::chrono::steady_clock::now();
    const std::unique_ptr<KVO> window = LoadedWindow(path);
    if (!window) {
        std::fprintf(stderr, "cannot generate or load %s\n", path.c_str());
        return 1;
    }
    const double load = Seconds(loadStart);
    const long loaded = bench::PeakResidentKilobytes();
    const auto rowsStart = std::chrono::steady_clock::now();
    const std::clock_t rowsCpu = std::clock();
    const size_t items = NetTreeRows::Build(window->GetNetConfig()).rows.size();
    const double rows = Seconds(rowsStart);
    const double rowsCpuSeconds = static_cast<double>(std::clock() - rowsCpu) / CLOCKS_PER_SEC;
    const auto buildStart = std::chrono::steady_clock::now();
    const std::clock_t buildCpu = std::clock();
    window->BuildNetworkTree();
    const double build = Seconds(buildStart);
    const double buildCpuSeconds = static_cast<double>(std::clock() - buildCpu) / CLOCKS_PER_SEC;
    std::printf("messages %d: load %.2f s; rows alone %.2f s (CPU %.2f s); window tree build %.2f s (CPU %.2f s); "
                "%zu items, %zu references; peak RSS %.0f MB (before load %.0f MB, after load %.0f MB)\n",
        messages, load, rows, rowsCpuSeconds, build, buildCpuSeconds, items, window->NetObjectRefs().size(),
        bench::PeakResidentKilobytes() / 1024.0, before / 1024.0, loaded / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        return RunOnce(std::atoi(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
