// Load speed of the DBC reader on generated files: a small one (about 100 KB)
// and a large one (about 42 MB, 176 825 signals), and the roads a user's file
// takes on to the generic model and the workspace file. The inputs are
// generated into the temporary folder at the first run and never committed.
//
//   bench_dbc                          both parts below, one after the other
//   bench_dbc --whole-process [RUNS]   only the whole-process part
//   bench_dbc --workspace [RUNS] [--against=PATH]
//                                      the workspace save and load against
//                                      LoadDbc: each step's median wall time
//                                      and range in cold processes, its ratio
//                                      to LoadDbc, instructions of the step
//                                      alone (callgrind) and peak RSS; PATH:
//                                      the bench_dbc of another build, run
//                                      interleaved for before-and-after figures
//   bench_dbc --rows [RUNS]            the two load figures: the DBC load and
//                                      LoadDbc, each as the median wall time
//                                      of a cold process, instructions per
//                                      byte of the file (callgrind, when
//                                      valgrind is installed) and peak RSS
//   bench_dbc --load-once FILE         one NetConfigDbcFile::Load of FILE
//   bench_dbc --netload-once FILE      one INetConfig::LoadDbc of FILE (DBC
//                                      load and conversion to the generic model)
//   bench_dbc --save-once FILE         LoadDbc, then SaveWorkspace to FILE.xzel
//   bench_dbc --workspace-once FILE    LoadWorkspace of FILE (a workspace file)
//   bench_dbc --write-messages N FILE  writes a DBC of N messages of one
//                                      signal each (about 60 bytes a message)
//   bench_dbc --failed-loads N BROKEN [VALID]
//                                      N LoadDbc of BROKEN into one network
//                                      configuration, then one of VALID:
//                                      files kept, networks, heap in use and
//                                      peak RSS (see BenchFailedLoads.h)
//   bench_dbc --save-with-loads N FOLDER
//                                      N failed LoadDbc of one file and N good
//                                      ones of another, alternately, then one
//                                      SaveWorkspace: its seconds (files
//                                      written in FOLDER and removed)
//
// Each --*-once mode prints the seconds of its own step (for --save-once the
// save alone) and the process's peak RSS; run it under valgrind
// --tool=callgrind for instruction counts.
// In-process part (Google Benchmark): the DBC load alone, warm, with the
// peak_rss_MB counter.
// Whole-process part: a fresh process per step, the steps interleaved, RUNS
// times each (QUARVEL_BENCH_RUNS, default 5; 0 leaves this part out of the
// plain run). Prints the median wall time of the process and of the step, the
// CPU time and the peak RSS, also as a multiple of the DBC file's size.
#include <benchmark/benchmark.h>

#include "BenchFailedLoads.h"
#include "BenchInputs.h"
#include "BenchFigures.h"
#include "BenchProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "core/Quarvel.h"
#include "dbc/NetConfigDbcFile.h"
#include "quarvel/INetConfig.h"


namespace {

using bench::HeapInUseMegabytes;
using bench::Median;

using bench::SecondsSince;
using bench::Spawned;
using bench::SpawnAndWait;

namespace fs = std::filesystem;

void LoadDbc(benchmark::State& state, int messages, int seed, bool crLineEnds = false)
{
    std::string path = bench::GeneratedDbcFile(messages, seed);
    if (crLineEnds && !path.empty()) {
        path = bench::WithCrLineEnds(path);
    }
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
    state.counters["peak_rss_MB"] = static_cast<double>(bench::PeakResidentKilobytes()) * 1024.0 / 1e6;
}

void BM_LoadDbcSmall(benchmark::State& state)
{
    LoadDbc(state, 70, 1);
}

void BM_LoadDbcLarge(benchmark::State& state)
{
    LoadDbc(state, 22000, 2);
}

// The large file with its lines ending in CR alone: read as fast as the LF form.
void BM_LoadDbcLargeCrOnly(benchmark::State& state)
{
    LoadDbc(state, 22000, 2, true);
}

BENCHMARK(BM_LoadDbcSmall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDbcLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_LoadDbcLargeCrOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// ---- One step in this process ----------------------------------------------------------------


// LoadDbc of the file into a new configuration; when it fails, its result
// and the first line of its log are printed.
bool NetLoad(Quarvel& quarvel, const char* path)
{
    INetConfig* config = quarvel.CreateNetConfig();
    const NetLoadResult result = config->LoadDbc(path);
    if (!bench::NetLoadSucceeded(result)) {
        std::printf("LoadDbc: result %d, log: %s\n", static_cast<int>(result),
                    bench::FirstLogLine(config->GetLog()).c_str());
        return false;
    }
    return true;
}

int RunOnce(const std::string& mode, const char* path)
{
    bool done = false;
    double seconds = 0;
    double inUse = 0; // heap in use at the end of the step, with its objects alive
    if (mode == "--load-once") {
        const auto start = std::chrono::steady_clock::now();
        NetConfigDbcFile file;
        done = file.Load(path) && file.GetStatus() == DbcLoadStatus::Loaded;
        seconds = SecondsSince(start);
        inUse = HeapInUseMegabytes();
        const std::string log = file.GetLog();
        std::printf("status %u, log %zu bytes: %.300s\n", static_cast<unsigned>(file.GetStatus()), log.size(),
                    log.substr(0, log.find('\n')).c_str());
    } else if (mode == "--netload-once") {
        Quarvel quarvel;
        const auto start = std::chrono::steady_clock::now();
        done = NetLoad(quarvel, path);
        seconds = SecondsSince(start);
        inUse = HeapInUseMegabytes();
    } else if (mode == "--save-once") {
        Quarvel quarvel;
        if (NetLoad(quarvel, path)) {
            const std::string out = std::string(path) + ".xzel";
            const auto start = std::chrono::steady_clock::now();
            done = quarvel.SaveWorkspace(out.c_str());
            seconds = SecondsSince(start);
            inUse = HeapInUseMegabytes();
        }
    } else if (mode == "--workspace-once") {
        // As the program does: the network configuration stands before the file is read.
        Quarvel quarvel;
        quarvel.CreateNetConfig();
        const auto start = std::chrono::steady_clock::now();
        done = quarvel.LoadWorkspace(path);
        seconds = SecondsSince(start);
        inUse = HeapInUseMegabytes();
        if (!done) {
            std::fprintf(stderr, "%.2000s\n", quarvel.GetLog());
        }
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    // The objects are gone here: their release counts to the process, not to the step.
    std::printf("%s: %s, step seconds %.6f, heap in use after it MB %.1f, peak RSS kB %ld\n", mode.c_str(),
                done ? "done" : "failed", seconds, inUse, bench::PeakResidentKilobytes());
    return done ? 0 : 1;
}

// ---- Whole process ------------------------------------------------------------------------------

struct ProcessRun {
    bool ok = false;
    double wallSeconds = 0;
    double stepSeconds = 0;
    double cpuSeconds = 0; // user + system
    double peakMegabytes = 0;
};

// Runs this program (or the given one, a bench_dbc of another build) with
// mode and the input.
ProcessRun RunProcess(const std::string& mode, const std::string& input, const std::string& program = "/proc/self/exe")
{
    // The child reports its own peak RSS: the maximum that wait4 gives also
    // counts this process's memory, which a spawned child shares until it
    // runs the new program.
    const Spawned child = SpawnAndWait(program, {program, mode, input}, false);
    ProcessRun run;
    if (child.wallSeconds == 0) {
        return run;
    }
    const rusage& usage = child.usage;
    const std::string& output = child.output;
    run.wallSeconds = child.wallSeconds;
    run.ok = child.ok;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                     + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    size_t at = output.find("step seconds ");
    if (at != std::string::npos) {
        run.stepSeconds = std::strtod(output.c_str() + at + 13, nullptr);
    }
    at = output.find("peak RSS kB ");
    if (at != std::string::npos) {
        run.peakMegabytes = std::strtod(output.c_str() + at + 12, nullptr) * 1024.0 / 1e6;
    }
    return run;
}

void CompareWholeProcess(int runs)
{
    if (runs == 0) {
        return;
    }
    const std::string dbc = bench::GeneratedDbcFile(22000, 2);
    if (dbc.empty()) {
        std::printf("whole process: no input file\n");
        return;
    }
    const double fileMegabytes = static_cast<double>(fs::file_size(dbc)) / 1e6;
    const std::string workspace = dbc + ".xzel";
    struct Step {
        const char* label;
        const char* mode;
        std::string input;
    };
    // The save comes first: it writes the workspace file that the last step reads.
    const Step steps[] = {{"workspace save", "--save-once", dbc},
                          {"DBC load", "--load-once", dbc},
                          {"LoadDbc", "--netload-once", dbc},
                          {"workspace load", "--workspace-once", workspace}};
    std::vector<std::vector<ProcessRun>> results(std::size(steps));
    for (int run = 0; run < runs; ++run) {
        for (size_t s = 0; s < std::size(steps); ++s) {
            results[s].push_back(RunProcess(steps[s].mode, steps[s].input));
        }
    }
    std::printf("\nWhole process on %s (%.1f MB), median of %d runs each:\n", dbc.c_str(), fileMegabytes, runs);
    std::printf("  %-15s %10s %10s %10s %12s %8s\n", "step", "process s", "step s", "cpu s", "peak RSS MB",
                "x file");
    std::vector<double> stepMedians(std::size(steps), 0.0);
    for (size_t s = 0; s < std::size(steps); ++s) {
        std::vector<double> wall;
        std::vector<double> step;
        std::vector<double> cpu;
        std::vector<double> peak;
        int failed = 0;
        for (const ProcessRun& r : results[s]) {
            if (!r.ok) {
                ++failed;
                continue;
            }
            wall.push_back(r.wallSeconds);
            step.push_back(r.stepSeconds);
            cpu.push_back(r.cpuSeconds);
            peak.push_back(r.peakMegabytes);
        }
        std::printf("  %-15s %10.3f %10.3f %10.3f %12.1f %8.2f%s\n", steps[s].label, Median(wall), Median(step),
                    Median(cpu), Median(peak), Median(peak) / fileMegabytes, failed ? "   (some runs failed)" : "");
        stepMedians[s] = Median(step);
    }
    // The workspace steps against the load the program takes (LoadDbc).
    if (stepMedians[2] > 0) {
        std::printf("  workspace save / LoadDbc %.2f, workspace load / LoadDbc %.2f (step times)\n",
                    stepMedians[0] / stepMedians[2], stepMedians[3] / stepMedians[2]);
    }
    std::error_code error;
    fs::remove(workspace, error);
}

// This program's path; empty when it cannot be told.
std::string SelfPath()
{
    // Under valgrind /proc/self/exe would name valgrind itself.
    std::error_code error;
    const std::string self = fs::read_symlink("/proc/self/exe", error).string();
    return error ? std::string() : self;
}

// Instructions that callgrind counts for one process of this program (or the
// given one) with mode and the input, start and release included, or only
// inside the functions that match collect; 0 when valgrind cannot run.
double CountInstructions(const std::string& mode, const std::string& input, const std::string& collect = {},
                         std::string program = {})
{
    if (program.empty()) {
        program = SelfPath();
    }
    if (program.empty()) {
        return 0;
    }
    std::vector<std::string> arguments = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    if (!collect.empty()) {
        arguments.push_back("--toggle-collect=" + collect);
    }
    arguments.insert(arguments.end(), {program, mode, input});
    const Spawned child = SpawnAndWait("valgrind", arguments, true);
    const size_t at = child.output.find("Collected : ");
    if (!child.ok || at == std::string::npos) {
        return 0;
    }
    return std::strtod(child.output.c_str() + at + 12, nullptr);
}

// The two figures of the load: the DBC load alone and LoadDbc (load and
// conversion to the generic model), each in a cold process.
void ShowLoadRows(int runs)
{
    const std::string dbc = bench::GeneratedDbcFile(22000, 2);
    if (dbc.empty()) {
        std::printf("load rows: no input file\n");
        return;
    }
    const double bytes = static_cast<double>(fs::file_size(dbc));
    struct Row {
        const char* label;
        const char* mode;
        std::vector<double> wall;
        std::vector<double> peak;
        double instructions = 0;
        int failed = 0;
    };
    Row rows[] = {{"DBC load", "--load-once", {}, {}, 0, 0}, {"LoadDbc", "--netload-once", {}, {}, 0, 0}};
    for (int run = 0; run < runs; ++run) {
        for (Row& row : rows) {
            const ProcessRun result = RunProcess(row.mode, dbc);
            if (!result.ok) {
                ++row.failed;
                continue;
            }
            row.wall.push_back(result.wallSeconds);
            row.peak.push_back(result.peakMegabytes);
        }
    }
    for (Row& row : rows) {
        row.instructions = CountInstructions(row.mode, dbc);
    }
    std::printf("\nLoad of %s (%.1f MB), cold processes, median of %d runs:\n", dbc.c_str(), bytes / 1e6, runs);
    std::printf("  %-10s %10s %14s %12s %8s\n", "row", "process s", "instr/byte", "peak RSS MB", "x file");
    for (const Row& row : rows) {
        const double peak = Median(row.peak);
        char instructions[32] = "n/a (no valgrind)";
        if (row.instructions > 0) {
            std::snprintf(instructions, sizeof instructions, "%.1f", row.instructions / bytes);
        }
        std::printf("  %-10s %10.3f %14s %12.1f %8.2f%s\n", row.label, Median(row.wall), instructions, peak,
                    peak / (bytes / 1e6), row.failed ? "   (some runs failed)" : "");
    }
    if (rows[0].instructions > 0 && rows[1].instructions > 0) {
        std::printf("  LoadDbc / DBC load instructions: %.2f\n", rows[1].instructions / rows[0].instructions);
    }
}

// The median and the range of values, as "median (low-high)".
std::string MedianAndRange(std::vector<double> values, const char* format)
{
    if (values.empty()) {
        return "n/a";
    }
    std::sort(values.begin(), values.end());
    char median[32];
    char low[32];
    char high[32];
    std::snprintf(median, sizeof median, format, Median(values));
    std::snprintf(low, sizeof low, format, values.front());
    std::snprintf(high, sizeof high, format, values.back());
    return std::string(median) + " (" + low + "-" + high + ")";
}

// The workspace figures of the large file: LoadDbc, the workspace save and
// the workspace load, each step in a cold process, interleaved RUNS times:
// the step's wall time, the step against LoadDbc of the same run,
// instructions of the step alone (callgrind, when valgrind is installed) and
// peak RSS. With another build's bench_dbc (against) its processes run
// interleaved with this build's, for figures before and after a change.
void ShowWorkspaceRows(int runs, const std::string& against)
{
    const std::string generated = bench::GeneratedDbcFile(22000, 2);
    if (generated.empty()) {
        std::printf("workspace rows: no input file\n");
        return;
    }
    // A name of this process's own: the save writes its workspace beside the input.
    const fs::path dbc = fs::temp_directory_path() / ("quarvel_bench_workspace_" + std::to_string(getpid()) + ".dbc");
    std::error_code error;
    fs::remove(dbc, error);
    fs::create_hard_link(generated, dbc, error);
    if (error) {
        fs::copy_file(generated, dbc, error);
    }
    if (error) {
        std::printf("workspace rows: cannot place the input beside %s\n", generated.c_str());
        return;
    }
    const std::string workspace = dbc.string() + ".xzel";
    struct Step {
        const char* label;
        const char* mode;
        std::string input;
        const char* collect; // the step's function, in every build
    };
    const Step steps[] = {{"LoadDbc", "--netload-once", dbc.string(), "NetConfig::LoadDbc*"},
                          {"workspace save", "--save-once", dbc.string(), "Quarvel::SaveWorkspace*"},
                          {"workspace load", "--workspace-once", workspace, "Quarvel::LoadWorkspace*"}};
    struct Build {
        std::string label;
        std::string program;
        std::vector<ProcessRun> runs[std::size(steps)];
        double instructions[std::size(steps)] = {};
    };
    std::vector<Build> builds(1);
    builds[0].label = "this";
    builds[0].program = "/proc/self/exe";
    if (!against.empty()) {
        builds.push_back(Build());
        builds[1].label = "against";
        builds[1].program = against;
    }
    for (int run = 0; run < runs; ++run) {
        for (Build& build : builds) {
            for (size_t s = 0; s < std::size(steps); ++s) {
                build.runs[s].push_back(RunProcess(steps[s].mode, steps[s].input, build.program));
            }
        }
    }
    // The steps of each build under callgrind at once (the workspace they read
    // stands from the wall runs; without them, one save writes it first).
    if (runs == 0) {
        RunProcess(steps[1].mode, steps[1].input);
    }
    std::vector<std::future<double>> counts;
    for (Build& build : builds) {
        const std::string program = build.program == "/proc/self/exe" ? std::string() : build.program;
        for (const Step& step : steps) {
            counts.push_back(std::async(std::launch::async, [&step, program] {
                return CountInstructions(step.mode, step.input, step.collect, program);
            }));
        }
    }
    for (size_t b = 0, next = 0; b < builds.size(); ++b) {
        for (size_t s = 0; s < std::size(steps); ++s) {
            builds[b].instructions[s] = counts[next++].get();
        }
    }
    const double fileMegabytes = static_cast<double>(fs::file_size(dbc, error)) / 1e6;
    const double workspaceMegabytes = static_cast<double>(fs::file_size(workspace, error)) / 1e6;
    std::printf("\nWorkspace of %s (%.1f MB DBC, %.1f MB workspace), cold processes, %d runs each%s:\n",
                generated.c_str(), fileMegabytes, workspaceMegabytes, runs, against.empty() ? "" : ", interleaved");
    if (!against.empty()) {
        std::printf("  against: %s\n", against.c_str());
    }
    std::printf("  %-8s %-15s %-24s %-22s %14s %10s %12s %7s\n", "build", "step", "step s, median (range)",
                "/ LoadDbc, median (range)", "instructions", "/ LoadDbc", "peak RSS MB", "x file");
    for (const Build& build : builds) {
        for (size_t s = 0; s < std::size(steps); ++s) {
            std::vector<double> seconds;
            std::vector<double> ratios;
            std::vector<double> peaks;
            int failed = 0;
            for (size_t run = 0; run < build.runs[s].size(); ++run) {
                const ProcessRun& result = build.runs[s][run];
                const ProcessRun& load = build.runs[0][run];
                if (!result.ok) {
                    ++failed;
                    continue;
                }
                seconds.push_back(result.stepSeconds);
                peaks.push_back(result.peakMegabytes);
                if (load.ok && load.stepSeconds > 0) {
                    ratios.push_back(result.stepSeconds / load.stepSeconds);
                }
            }
            char instructions[32] = "n/a";
            char ratio[32] = "n/a";
            if (build.instructions[s] > 0) {
                std::snprintf(instructions, sizeof instructions, "%.3f G", build.instructions[s] / 1e9);
                if (build.instructions[0] > 0) {
                    std::snprintf(ratio, sizeof ratio, "%.2f", build.instructions[s] / build.instructions[0]);
                }
            }
            const double peak = Median(peaks);
            std::printf("  %-8s %-15s %-24s %-22s %14s %10s %12.1f %7.2f%s\n", build.label.c_str(), steps[s].label,
                        MedianAndRange(seconds, "%.3f").c_str(), MedianAndRange(ratios, "%.2f").c_str(),
                        instructions, ratio, peak, peak / fileMegabytes, failed ? "   (some runs failed)" : "");
        }
    }
    fs::remove(workspace, error);
    fs::remove(dbc, error);
}

// A DBC of messages messages, each with one signal of its own.
int WriteMessages(long messages, const char* path)
{
    std::ofstream out(path, std::ios::binary);
    out << "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\n";
    for (long i = 0; i < messages; ++i) {
        out << "BO_ " << i << " M" << i << ": 8 A\n SG_ S" << i << " : 0|8@1+ (1,0) [0|255] \"\" B\n\n";
    }
    out.close();
    std::printf("%s: %ld messages\n", out ? "written" : "failed", messages);
    return out ? 0 : 1;
}

int Runs(int argc, char** argv)
{
    if (argc >= 3) {
        return std::max(1, std::atoi(argv[2]));
    }
    const char* runs = std::getenv("QUARVEL_BENCH_RUNS");
    return runs ? std::max(0, std::atoi(runs)) : 5;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strncmp(argv[1], "--", 2) == 0 && std::strstr(argv[1], "-once")) {
        return RunOnce(argv[1], argv[2]);
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--failed-loads") == 0) {
        return bench::RunFailedLoads(static_cast<bench::NetLoad>(&INetConfig::LoadDbc), &INetConfig::GetDbcFileCount,
                                     std::atol(argv[2]), argv[3], argc == 5 ? argv[4] : nullptr);
    }
    if (argc == 4 && std::strcmp(argv[1], "--save-with-loads") == 0) {
        return bench::RunSaveWithLoads(std::atol(argv[2]), argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--write-messages") == 0) {
        return WriteMessages(std::atol(argv[2]), argv[3]);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--rows") == 0) {
        ShowLoadRows(Runs(argc, argv));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--workspace") == 0) {
        std::string against;
        int runs = 0;
        for (int i = 2; i < argc; ++i) {
            if (std::strncmp(argv[i], "--against=", 10) == 0) {
                against = argv[i] + 10;
            } else {
                runs = std::max(1, std::atoi(argv[i]));
            }
        }
        ShowWorkspaceRows(runs > 0 ? runs : Runs(0, nullptr), against);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--whole-process") == 0) {
        CompareWholeProcess(Runs(argc, argv));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CompareWholeProcess(Runs(0, nullptr));
    return 0;
}
