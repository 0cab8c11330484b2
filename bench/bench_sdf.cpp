// Export speed and memory of the .sdf writer on generated networks of two
// sizes each, the larger twice the smaller:
//   CAN: gen_dbc.py --messages 11000 and 22000 --seed 2 (about 21 and 42 MB);
//   LIN: gen_ldf.py --frames 10000 and 20000 --slaves 15 --seed 3 (about 9
//        and 18 MB; identifiers wrap, the lists are what counts).
// The inputs are generated into the temporary folder at the first run and
// never committed.
//
//   bench_sdf [RUNS]   after one warm-up export, RUNS timed exports of each
//                      file (default 5); prints per file the median wall and
//                      CPU time of WriteFile, the size of the written file, the
//                      peak resident memory while exporting (the loaded model
//                      included) and its rise over the loaded model, and per
//                      protocol the ratios of the large file's medians to the
//                      small one's (twice the input: 2 is linear).
#include "SdfTestDataBase.h"
#include "SdfWriter.h"

#include "dbc/NetConfigDbcFile.h"
#include "ldf/NetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"

#include "BenchInputs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

namespace fs = std::filesystem;


double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Result {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
};

// Exports the network once to warm up, then runs times; prints one line.
Result Measure(const std::string& label, INetDataBase* network, int runs)
{
    const std::string output = (fs::temp_directory_path() / "quarvel_bench.sdf").string();
    std::vector<double> times;
    std::vector<double> cpuTimes;
    size_t logLines = 0;
    bench::ResetPeakResident();
    const long before = bench::PeakResidentKilobytes();
    for (int run = -1; run < runs; ++run) {
        SdfWriter writer;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        writer.WriteFile(output, {network});
        const double cpu = CpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run >= 0) {
            cpuTimes.push_back(cpu);
            times.push_back(wall);
        }
        logLines = writer.GetLogLines().size();
    }
    const long peak = bench::PeakResidentKilobytes();
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    Result result;
    result.seconds = times[times.size() / 2];
    result.cpuSeconds = cpuTimes[cpuTimes.size() / 2];
    std::error_code error;
    const uintmax_t bytes = fs::file_size(output, error);
    std::printf("%-40s export %8.3f s wall, %8.3f s CPU (medians of %d), file %10ju bytes, "
                "peak RSS %8ld kB (%7ld kB over the model), %zu log lines\n",
                label.c_str(), result.seconds, result.cpuSeconds, runs, bytes, peak, peak - before, logLines);
    std::fflush(stdout);
    fs::remove(output, error);
    return result;
}

bool MeasureDbc(int messages, int runs, Result* result)
{
    const std::string input = bench::GeneratedDbcFile(messages, 2);
    if (input.empty()) {
        std::fprintf(stderr, "cannot generate the DBC input (python3 and gen_dbc.py are needed)\n");
        return false;
    }
    auto dbc = std::make_unique<NetConfigDbcFile>();
    if (!dbc->Load(input.c_str())) {
        std::fprintf(stderr, "%s does not load\n", input.c_str());
        return false;
    }
    SdfTestDataBase network(NetProtocol::Can, dbc.get(), nullptr);
    const std::string label = "CAN " + std::to_string(messages) + " messages, " +
                              std::to_string(dbc->GetSignalsCount()) + " signals";
    *result = Measure(label, &network, runs);
    return true;
}

bool MeasureLdf(int frames, int runs, Result* result)
{
    const std::string input = bench::GeneratedLdfFile(frames, 15, 3);
    if (input.empty()) {
        std::fprintf(stderr, "cannot generate the LDF input (python3 and gen_ldf.py are needed)\n");
        return false;
    }
    auto ldf = std::make_unique<NetConfigLdfFile>();
    if (!ldf->Load(input.c_str())) {
        std::fprintf(stderr, "%s does not load\n", input.c_str());
        return false;
    }
    SdfTestDataBase network(NetProtocol::Lin, nullptr, ldf.get());
    const std::string label = "LIN " + std::to_string(frames) + " frames, " +
                              std::to_string(ldf->GetSignalsCount()) + " signals";
    *result = Measure(label, &network, runs);
    return true;
}

void PrintRatio(const char* label, const Result& small, const Result& large)
{
    std::printf("%s ratio large / small: %.2f wall, %.2f CPU\n", label, large.seconds / small.seconds,
                large.cpuSeconds / small.cpuSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Result canSmall;
    Result canLarge;
    Result linSmall;
    Result linLarge;
    if (!MeasureDbc(11000, runs, &canSmall) || !MeasureDbc(22000, runs, &canLarge) ||
        !MeasureLdf(10000, runs, &linSmall) || !MeasureLdf(20000, runs, &linLarge)) {
        return 1;
    }
    PrintRatio("CAN 22000 / 11000 messages", canSmall, canLarge);
    PrintRatio("LIN 20000 / 10000 frames  ", linSmall, linLarge);
    return 0;
}
