// Load speed of the LDF reader on generated files: a realistic one (about
// 57 KB) and two large ones (about 4.6 MB and 18.3 MB) whose frame
// identifiers wrap around. The inputs are generated into the temporary
// folder at the first run and never committed.
//
//   bench_ldf [RUNS]    RUNS timed loads per file after one warm-up load
//                       (QUARVEL_BENCH_RUNS, default 7)
//   bench_ldf --load-once PATH
//                       one load of a file of yours (run it under
//                       /usr/bin/time -v for the peak): prints the result,
//                       the error code, the seconds and the first log line
//
// Before timing, each file must load with true, error code 0 and the
// generator's frame and signal counts. Per file it prints the size, the
// median and the fastest load, the throughput of the median, and the peak
// resident memory of the loads of that file alone (the peak is reset before
// them), also as a multiple of the file size; at the end the ratio of the
// large files' medians.
#include "BenchInputs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ldf/NetConfigLdfFile.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    const char* label;
    int frames;
    int slaves; // 0: the generator's default
    int seed;
    size_t expectedFrames;
    size_t expectedSignals;
};

// The generated file for the input and the generator's counts line; empty
// path when it cannot be made.
std::string GeneratedFile(const Input& input, std::string& counts)
{
    const std::string stem = "quarvel_bench_ldf_" + std::to_string(input.frames) + "_" +
                             std::to_string(input.slaves) + "_" + std::to_string(input.seed);
    const fs::path path = fs::temp_directory_path() / (stem + ".ldf");
    const fs::path log = fs::temp_directory_path() / (stem + ".txt");
    std::error_code error;
    if (!fs::exists(path, error) || fs::file_size(path, error) == 0 || !fs::exists(log, error)) {
        std::string command = "python3 \"" QUARVEL_BENCH_GENERATORS "/gen_ldf.py\" --frames " +
                              std::to_string(input.frames) + " --seed " + std::to_string(input.seed);
        if (input.slaves > 0) {
            command += " --slaves " + std::to_string(input.slaves);
        }
        command += " -o \"" + path.string() + "\" 2>\"" + log.string() + "\"";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
    }
    std::ifstream in(log);
    std::getline(in, counts);
    return path.string();
}

double LoadSeconds(const std::string& path, bool& valid, const Input& input)
{
    auto file = std::make_unique<NetConfigLdfFile>();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = file->Load(path.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    valid = loaded && file->GetErrorCode() == 0 && file->GetUnconditionalFramesCount() == input.expectedFrames &&
            file->GetStandardSignalsCount() == input.expectedSignals;
    if (!valid) {
        std::fprintf(stderr, "%s: load %d, code %u, %zu frames, %zu signals\n%.2000s\n", path.c_str(),
            loaded ? 1 : 0, file->GetErrorCode(), file->GetUnconditionalFramesCount(),
            file->GetStandardSignalsCount(), file->GetLog());
    }
    return seconds;
}

int LoadOnce(const char* path)
{
    auto file = std::make_unique<NetConfigLdfFile>();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = file->Load(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = file->GetLog();
    std::printf("load %d, code %u, %.3f s, log %zu bytes: %.300s\n", loaded ? 1 : 0, file->GetErrorCode(), seconds,
        log.size(), log.substr(0, log.find('\n')).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--load-once") {
        return LoadOnce(argv[2]);
    }
    int runs = 7;
    if (const char* env = std::getenv("QUARVEL_BENCH_RUNS")) {
        runs = std::max(1, std::atoi(env));
    }
    if (argc > 1) {
        runs = std::max(1, std::atoi(argv[1]));
    }
    const Input inputs[] = {
        {"realistic", 60, 0, 1, 60, 0},
        {"large", 5000, 15, 2, 5000, 34421},
        {"largest", 20000, 15, 3, 20000, 137070},
    };
    std::vector<double> medians;
    for (Input input : inputs) {
        std::string counts;
        const std::string path = GeneratedFile(input, counts);
        if (path.empty()) {
            std::fprintf(stderr, "cannot generate the input (python3 and gen_ldf.py are needed)\n");
            return 1;
        }
        // The generator's own counts ("frames=N signals=N nodes=N") hold.
        size_t frames = 0;
        size_t signals = 0;
        if (std::sscanf(counts.c_str(), "frames=%zu signals=%zu", &frames, &signals) == 2) {
            input.expectedSignals = signals;
            if (frames != input.expectedFrames) {
                std::fprintf(stderr, "%s: the generator made %zu frames\n", path.c_str(), frames);
                return 1;
            }
        }
        const double megabytes = static_cast<double>(fs::file_size(path)) / 1e6;
        bool valid = false;
        bench::ResetPeakResident();
        const long before = bench::PeakResidentKilobytes();
        LoadSeconds(path, valid, input);
        if (!valid) {
            return 1;
        }
        std::vector<double> seconds;
        for (int i = 0; i < runs; ++i) {
            seconds.push_back(LoadSeconds(path, valid, input));
        }
        const double peak = static_cast<double>(bench::PeakResidentKilobytes() - before) * 1024.0 / 1e6;
        std::sort(seconds.begin(), seconds.end());
        const double median = seconds[seconds.size() / 2];
        medians.push_back(median);
        std::printf("%-9s %8.3f MB  %zu frames, %zu signals  median %9.3f ms  fastest %9.3f ms  %7.1f MB/s  "
                    "peak RSS %7.1f MB, %7.1f MB over the start (%.1f x the file)\n",
            input.label, megabytes, input.expectedFrames, input.expectedSignals, median * 1e3, seconds.front() * 1e3,
            megabytes / median, static_cast<double>(bench::PeakResidentKilobytes()) * 1024.0 / 1e6, peak, peak / megabytes);
    }
    std::printf("largest / large median: %.2f\n", medians[2] / medians[1]);
    return 0;
}
