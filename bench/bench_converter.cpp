// Whole-process time of the command-line converter, "KVO -i <file> -o
// <file>.xzel": from starting the process to its exit, on the generated DBC
// file of about 100 KB (gen_dbc.py --messages 70 --seed 1) and on the
// corpus file vehicle.dbc (73 KB). Each run reports the median and the
// fastest of its processes, their CPU time and peak resident memory.
//
//   bench_converter [--program=<path to KVO>] [benchmark options]
//
// --program measures another build of the program (for example one kept from
// before a change), so that both can be run one after the other.
#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchInputs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Median;

namespace fs = std::filesystem;

std::string& Program()
{
    static std::string program = KVO_PROGRAM_PATH;
    return program;
}

// One converter process in folder, its output thrown away; false unless it
// ran and ended with status 0. cpuSeconds receives its user and system time,
// peakMegabytes its peak resident memory.
bool RunConverter(const std::string& input, const std::string& folder, double& cpuSeconds, double& peakMegabytes)
{
    const std::string output = folder + "/out.xzel";
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The converter needs no display, and its configuration is read from the folder.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        setenv("APPDATA", folder.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const char* arguments[] = {Program().c_str(), "-i", input.c_str(), "-o", output.c_str(), nullptr};
        execv(Program().c_str(), const_cast<char* const*>(arguments));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return false;
    }
    cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                 + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    peakMegabytes = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Convert(benchmark::State& state, const std::string& input)
{
    if (input.empty() || !fs::exists(input)) {
        state.SkipWithError("the input file is missing (python3 and gen_dbc.py, or the corpus, are needed)");
        return;
    }
    if (access(Program().c_str(), X_OK) != 0) {
        state.SkipWithError(("the program cannot be run: " + Program()).c_str());
        return;
    }
    char pattern[] = "/tmp/quarvel_bench_converter_XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> peak;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double cpuSeconds = 0;
        double peakMegabytes = 0;
        const bool converted = RunConverter(input, folder, cpuSeconds, peakMegabytes);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (!converted) {
            state.SkipWithError("the converter failed");
            break;
        }
        wall.push_back(elapsed.count());
        cpu.push_back(cpuSeconds);
        peak.push_back(peakMegabytes);
    }
    if (!wall.empty()) {
        state.counters["median_ms"] = Median(wall) * 1e3;
        state.counters["fastest_ms"] = *std::min_element(wall.begin(), wall.end()) * 1e3;
        state.counters["median_cpu_ms"] = Median(cpu) * 1e3;
        state.counters["peak_RSS_MB"] = Median(peak);
        state.counters["input_KB"] = static_cast<double>(fs::file_size(input)) / 1e3;
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

void BM_ConvertGenerated100KB(benchmark::State& state)
{
    Convert(state, bench::GeneratedDbcFile(70, 1));
}

void BM_ConvertVehicleDbc(benchmark::State& state)
{
    Convert(state, QUARVEL_CORPUS_DIR "/dbc/cantools/tests/files/dbc/vehicle.dbc");
}

BENCHMARK(BM_ConvertGenerated100KB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ConvertVehicleDbc)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Our own option first; the rest belongs to the benchmark library.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--program=", 10) == 0) {
            Program() = argv[i] + 10;
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
