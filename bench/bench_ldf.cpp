// Load speed of the LDF reader on generated files: a realistic one (about
// 57 KB) and two large ones (about 4.6 MB and 18.3 MB) whose frame
// identifiers wrap around, and the largest once more with its lines ending in
// CR alone. The inputs are generated into the temporary folder at the first
// run and never committed.
//
//   bench_ldf [RUNS]    RUNS timed loads per file after one warm-up load
//                       (QUARVEL_BENCH_RUNS, default 7)
//   bench_ldf --load-once PATH
//                       one load of a file of yours (run it under
//                       /usr/bin/time -v for the peak): prints the result,
//                       the error code, the seconds and the first log line
//   bench_ldf --write-copy PATH COPY
//                       loads PATH and writes it to COPY with the LDF writer
//                       (what bench/ldf_vs_ldfparser.py compares); prints the
//                       result and the error code of the load; exit status 0
//                       when the copy was written
//   bench_ldf --netload-once PATH
//                       the same through INetConfig::LoadLdf (the load and
//                       the conversion to the generic model)
//   bench_ldf --write-frames N PATH
//                       writes an LDF of N frames of one signal each (about
//                       65 bytes a frame; the identifiers wrap at 60)
//   bench_ldf --failed-loads N BROKEN [VALID]
//                       N INetConfig::LoadLdf of BROKEN into one network
//                       configuration, then one of VALID: files kept,
//                       networks, heap in use and peak RSS (see
//                       BenchFailedLoads.h)
//
// Before timing, each file must load with true, error code 0 and the
// generator's frame and signal counts. Per file it prints the size, the
// median and the fastest load, the throughput of the median, and the peak
// resident memory of the loads of that file alone (the peak is reset before
// them), also as a multiple of the file size; at the end the ratio of the
// large files' medians.
#include "BenchFailedLoads.h"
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

#include "core/Quarvel.h"
#include "ldf/NetConfigLdfFile.h"
#include "quarvel/INetConfig.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    const char* label;
    int frames;
    int slaves; // 0: the generator's default
    int seed;
    size_t expectedFrames;
    size_t expectedSignals;
    bool crLineEnds = false; // the generated file with its lines ending in CR alone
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
    return input.crLineEnds ? bench::WithCrLineEnds(path.string()) : path.string();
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

int WriteCopy(const char* path, const char* copy)
{
    auto file = std::make_unique<NetConfigLdfFile>();
    const bool loaded = file->Load(path);
    const bool written = file->SaveAs(copy);
    std::printf("load %d, code %u, written %d\n", loaded ? 1 : 0, file->GetErrorCode(), written ? 1 : 0);
    return written ? 0 : 1;
}

int NetLoadOnce(const char* path)
{
    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    const auto start = std::chrono::steady_clock::now();
    const NetLoadResult result = config->LoadLdf(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = config->GetLog();
    std::printf("netload %d, %zu networks, %.3f s, log %zu bytes: %.300s\n", static_cast<int>(result),
        config->GetDataBaseCount(), seconds, log.size(), log.substr(0, log.find('\n')).c_str());
    return result == NetLoadResult::Ok ? 0 : 1;
}

// An LDF of frames frames, each with one signal of its own, written compactly.
int WriteFrames(long frames, const char* path)
{
    std::ofstream out(path, std::ios::binary);
    out << "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\";\n"
           "LIN_speed = 19.2 kbps;\nNodes {\n  Master: M, 5 ms, 0.1 ms;\n  Slaves: S;\n}\nSignals {\n";
    for (long i = 0; i < frames; ++i) {
        out << "  s" << i << ": 8, 0, M, S;\n";
    }
    out << "}\nFrames {\n";
    for (long i = 0; i < frames; ++i) {
        out << "  f" << i << ": " << i % 60 << ", M, 1 {\n    s" << i << ", 0;\n  }\n";
    }
    out << "}\n";
    out.close();
    std::printf("%s: %ld frames\n", out ? "written" : "failed", frames);
    return out ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--load-once") {
        return LoadOnce(argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "--write-copy") {
        return WriteCopy(argv[2], argv[3]);
    }
    if (argc == 3 && std::string(argv[1]) == "--netload-once") {
        return NetLoadOnce(argv[2]);
    }
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--failed-loads") {
        return bench::RunFailedLoads(static_cast<bench::NetLoad>(&INetConfig::LoadLdf), &INetConfig::GetLdfFileCount,
                                     std::atol(argv[2]), argv[3], argc == 5 ? argv[4] : nullptr);
    }
    if (argc == 4 && std::string(argv[1]) == "--write-frames") {
        return WriteFrames(std::atol(argv[2]), argv[3]);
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
        {"CR only", 20000, 15, 3, 20000, 137070, true},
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
