// XML parse and write speed of NanoXML, with pugixml (the fastest in-place DOM
// parser packaged here) measured in the same run when it is installed, on a
// large generated AUTOSAR-like file.
//
//   bench_xml                         both parts below, one after the other
//   bench_xml --whole-process [RUNS]  only the whole-process part
//   bench_xml --parse-once FILE       one NanoXML LoadFile of FILE and the
//                                     release of the tree (for valgrind
//                                     --tool=callgrind or /usr/bin/time -v)
//   bench_xml --pugixml-once FILE     the same with pugixml
//   bench_xml --write-once FILE       NanoXML LoadFile, then SaveFile to FILE.written.xml
//   bench_xml --instructions [FILE...]
//                                     parse and release under callgrind, NanoXML
//                                     against pugixml: instructions per input
//                                     byte and their ratio, for each FILE; without
//                                     one, for the ARXML input below and for the
//                                     ODX-shaped main document of a generated
//                                     10k-service set (bench_odx --write-set,
//                                     beside this program; QUARVEL_BENCH_ODX_SERVICES)
//
// In-process part (Google Benchmark): every iteration parses the file and
// releases the tree, for both parsers alike, so both are measured equally
// warm; the save benchmarks write a loaded tree. Prints MB/s and the
// NanoXML/pugixml ratios. One more benchmark parses comments of quoted words
// of growing length (--benchmark_filter=QuotedWords runs it alone).
// Whole-process part: a fresh process per parse and release (this program's
// --parse-once and --pugixml-once), the two parsers interleaved, RUNS times
// each (QUARVEL_BENCH_RUNS, default 5; 0 leaves this part out of the plain
// run), once with the default allocator and
// once with huge pages (GLIBC_TUNABLES=glibc.malloc.hugetlb=1). Prints the
// median wall time, CPU time and peak RSS of each, and the ratios.
//
// The input is QUARVEL_BENCH_XML_FILE when set; otherwise
// /tmp/quarvel_bench_<MB>mb.arxml, generated once by gen_arxml.py with
// QUARVEL_BENCH_XML_MB megabytes (default 100). Generated files are never
// part of the source tree.
#include "BenchFigures.h"
#include "BenchProcess.h"
#include "xml/NanoXML.h"

#include <benchmark/benchmark.h>

#ifdef QUARVEL_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using bench::Median;

std::string InputPath()
{
    if (const char* path = std::getenv("QUARVEL_BENCH_XML_FILE"))
        return path;
    const char* megabytes = std::getenv("QUARVEL_BENCH_XML_MB");
    std::string size = megabytes ? megabytes : "100";
    return "/tmp/quarvel_bench_" + size + "mb.arxml";
}

uint64_t FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// Generates the input once when it is missing; returns its size (0 on failure).
uint64_t PrepareInput()
{
    std::string path = InputPath();
    if (FileSize(path) == 0 && !std::getenv("QUARVEL_BENCH_XML_FILE")) {
        const char* megabytes = std::getenv("QUARVEL_BENCH_XML_MB");
        std::string command = std::string("python3 ") + QUARVEL_BENCH_GENERATORS + "/gen_arxml.py --size-mb " +
                              (megabytes ? megabytes : "100") + " -o " + path + " > /dev/null";
        if (std::system(command.c_str()) != 0)
            return 0;
    }
    return FileSize(path);
}

// Throughput in MB/s (10^6 bytes) of the input bytes each iteration handles.
void Record(benchmark::State& state, uint64_t bytes)
{
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Times loading the input into a new Document with load(document, path) and
// releasing the document again.
template <typename Document, typename Load>
void TimeLoadAndRelease(benchmark::State& state, Load load)
{
    uint64_t bytes = PrepareInput();
    if (bytes == 0) {
        state.SkipWithError("no input file");
        return;
    }
    std::string path = InputPath();
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        benchmark::DoNotOptimize(load(*document, path));
        document.reset();
    }
    NanoXML::TakeLog();
    Record(state, bytes);
}

// Loads the input once, then times writing it to out with save(document, out);
// the rate counts the bytes written.
template <typename Document, typename Load, typename Save>
void TimeSave(benchmark::State& state, const std::string& out, Load load, Save save)
{
    if (PrepareInput() == 0) {
        state.SkipWithError("no input file");
        return;
    }
    auto document = std::make_unique<Document>();
    load(*document, InputPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(save(*document, out));
    uint64_t written = FileSize(out);
    std::remove(out.c_str());
    Record(state, written);
}

bool NanoXmlLoad(NanoXML& root, const std::string& path)
{
    return root.LoadFile(path.c_str());
}

void BM_NanoXmlParseAndRelease(benchmark::State& state)
{
    TimeLoadAndRelease<NanoXML>(state, NanoXmlLoad);
}

void BM_NanoXmlSaveFile(benchmark::State& state)
{
    TimeSave<NanoXML>(state, "/tmp/quarvel_bench_xml_written.xml", NanoXmlLoad,
                      [](const NanoXML& root, const std::string& out) { return root.SaveFile(out.c_str()); });
}

// A comment of state.range(0) bytes of quoted words before a '<' inside it
// (prose with apostrophes, commented-out text), parsed from memory: the time
// grows with the comment's length, and the complexity line tells how.
void BM_NanoXmlQuotedWordsInAComment(benchmark::State& state)
{
    std::string document = "<r><!--";
    while (document.size() < static_cast<std::size_t>(state.range(0)))
        document += "'w' ";
    document += "<a/>--></r>";
    for (auto _ : state) {
        NanoXML root;
        std::size_t length = document.size();
        benchmark::DoNotOptimize(root.Parse(document.data(), false, length, 0, 0));
    }
    state.SetComplexityN(state.range(0));
}

#ifdef QUARVEL_HAVE_PUGIXML
bool PugixmlLoad(pugi::xml_document& document, const std::string& path)
{
    return static_cast<bool>(document.load_file(path.c_str()));
}

void BM_PugixmlParseAndRelease(benchmark::State& state)
{
    TimeLoadAndRelease<pugi::xml_document>(state, PugixmlLoad);
}

void BM_PugixmlSaveFile(benchmark::State& state)
{
    TimeSave<pugi::xml_document>(
        state, "/tmp/quarvel_bench_xml_pugixml.xml", PugixmlLoad,
        [](const pugi::xml_document& document, const std::string& out) {
            return document.save_file(out.c_str(), "   ", pugi::format_default, pugi::encoding_utf8);
        });
}
#endif

// Collects MB/s per benchmark for the ratio lines printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto it = run.counters.find("MB/s");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                rates_[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Rate(const std::string& prefix) const
    {
        for (const auto& [name, rate] : rates_)
            if (name.compare(0, prefix.size(), prefix) == 0)
                return rate;
        return 0;
    }

private:
    std::map<std::string, double> rates_;
};

// ---- Whole process ------------------------------------------------------------------------

struct ProcessRun {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user + system
    double peakMegabytes = 0;
};

// Runs this program with mode and the input, with GLIBC_TUNABLES set to
// tunables (left out when empty).
ProcessRun RunProcess(const char* mode, const std::string& input, const std::string& tunables)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "GLIBC_TUNABLES=", 15) != 0)
            environment.emplace_back(*entry);
    if (!tunables.empty())
        environment.push_back("GLIBC_TUNABLES=" + tunables);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string modeText = mode;
    std::string inputText = input;
    char* argv[] = {self.data(), modeText.data(), inputText.data(), nullptr};

    // The child reports its own peak RSS on its standard output: the
    // maximum that wait4 gives also counts this process's memory, which a
    // spawned child shares until it runs the new program.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    ProcessRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    ssize_t got;
    while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    auto end = std::chrono::steady_clock::now();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.wallSeconds = std::chrono::duration<double>(end - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::size_t at = output.find("peak RSS kB ");
    if (at != std::string::npos)
        run.peakMegabytes = std::strtod(output.c_str() + at + 12, nullptr) * 1024.0 / 1e6;
    return run;
}

struct Medians {
    std::string name;
    double wall = 0;
    double cpu = 0;
    double peak = 0;
    int failed = 0;
};

// Interleaves the parsers run by run, so that load on the machine meets both alike.
void CompareWholeProcess(int runs)
{
    if (runs == 0)
        return;
    if (PrepareInput() == 0) {
        std::printf("whole process: no input file\n");
        return;
    }
    std::vector<std::pair<std::string, const char*>> parsers = {{"NanoXML", "--parse-once"}};
#ifdef QUARVEL_HAVE_PUGIXML
    parsers.push_back({"pugixml", "--pugixml-once"});
#endif
    const std::pair<const char*, std::string> allocators[] = {{"default allocator", ""},
                                                             {"huge pages", "glibc.malloc.hugetlb=1"}};
    std::printf("\nWhole process, parse and release of %s (%.1f MB), median of %d runs each:\n",
                InputPath().c_str(), static_cast<double>(FileSize(InputPath())) / 1e6, runs);
    for (const auto& [label, tunables] : allocators) {
        std::vector<std::vector<ProcessRun>> results(parsers.size());
        for (int run = 0; run < runs; ++run)
            for (std::size_t p = 0; p < parsers.size(); ++p)
                results[p].push_back(RunProcess(parsers[p].second, InputPath(), tunables));
        std::vector<Medians> medians;
        for (std::size_t p = 0; p < parsers.size(); ++p) {
            Medians m;
            m.name = parsers[p].first;
            std::vector<double> wall, cpu, peak;
            for (const ProcessRun& r : results[p]) {
                if (!r.ok) {
                    ++m.failed;
                    continue;
                }
                wall.push_back(r.wallSeconds);
                cpu.push_back(r.cpuSeconds);
                peak.push_back(r.peakMegabytes);
            }
            m.wall = Median(wall);
            m.cpu = Median(cpu);
            m.peak = Median(peak);
            medians.push_back(m);
        }
        std::printf("  %s%s%s:\n", label, tunables.empty() ? "" : ", GLIBC_TUNABLES=", tunables.c_str());
        for (const Medians& m : medians)
            std::printf("    %-8s wall %7.3f s   cpu %7.3f s   peak RSS %7.1f MB%s\n", m.name.c_str(), m.wall, m.cpu,
                        m.peak, m.failed ? "   (some runs failed)" : "");
        if (medians.size() == 2 && medians[1].wall > 0 && medians[1].cpu > 0)
            std::printf("    NanoXML/pugixml: wall %.2f, cpu %.2f, peak RSS %.2f\n", medians[0].wall / medians[1].wall,
                        medians[0].cpu / medians[1].cpu, medians[0].peak / medians[1].peak);
    }
}

// The peak resident memory of this process (VmHWM) in kB; 0 when unknown.
long PeakResidentKilobytes()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kilobytes = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kilobytes;
}

// One parse and release each, by names that --instructions counts alone.
[[gnu::noinline]] bool NanoXmlParseAndRelease(const char* path)
{
    NanoXML root;
    return root.LoadFile(path);
}

#ifdef QUARVEL_HAVE_PUGIXML
[[gnu::noinline]] bool PugixmlParseAndRelease(const char* path, std::string& description)
{
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_file(path);
    description = result.description();
    return static_cast<bool>(result);
}
#endif

int RunOnce(const char* mode, const char* path)
{
    if (std::strcmp(mode, "--parse-once") == 0) {
        bool loaded = NanoXmlParseAndRelease(path);
        std::printf("NanoXML: %s, peak RSS kB %ld\n", loaded ? "loaded and released" : "failed",
                    PeakResidentKilobytes());
        return loaded ? 0 : 1;
    }
    if (std::strcmp(mode, "--write-once") == 0) {
        NanoXML root;
        std::string out = std::string(path) + ".written.xml";
        bool done = root.LoadFile(path) && root.SaveFile(out.c_str());
        std::printf("NanoXML: %s %s\n", done ? "wrote" : "failed to write", out.c_str());
        std::remove(out.c_str());
        return done ? 0 : 1;
    }
#ifdef QUARVEL_HAVE_PUGIXML
    if (std::strcmp(mode, "--pugixml-once") == 0) {
        std::string description;
        bool loaded = PugixmlParseAndRelease(path, description);
        std::printf("pugixml: %s, peak RSS kB %ld\n", description.c_str(), PeakResidentKilobytes());
        return loaded ? 0 : 1;
    }
#endif
    std::fprintf(stderr, "unknown mode %s\n", mode);
    return 2;
}

// ---- Instructions ------------------------------------------------------------------------

// The instructions callgrind counts in function (a name pattern) while this
// program runs mode on path; 0 when valgrind cannot run.
double CountInstructions(const char* mode, const std::string& path, const char* function)
{
    // Under valgrind /proc/self/exe would name valgrind itself.
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error)
        return 0;
    const bench::Spawned child =
        bench::SpawnAndWait("valgrind",
                            {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                             std::string("--toggle-collect=") + function, self, mode, path},
                            true);
    const std::size_t at = child.output.find("Collected : ");
    return child.ok && at != std::string::npos ? std::strtod(child.output.c_str() + at + 12, nullptr) : 0;
}

// The main document of a generated ODX set, written once by bench_odx
// beside this program; empty when it cannot be.
std::string OdxShapedInput()
{
    const char* count = std::getenv("QUARVEL_BENCH_ODX_SERVICES");
    const std::string services = count ? count : "10000";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quarvel_bench_xml_odx_" + services);
    const std::filesystem::path main = folder / "main.odx-d";
    if (FileSize(main.string()) > 0)
        return main.string();
    std::error_code error;
    const std::filesystem::path writer =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "bench_odx";
    if (error)
        return {};
    const bench::Spawned child =
        bench::SpawnAndWait(writer.string(), {writer.string(), "--write-set", services, folder.string()}, false);
    return child.ok && FileSize(main.string()) > 0 ? main.string() : std::string();
}

void ShowInstructions(std::vector<std::string> files)
{
    if (files.empty()) {
        if (PrepareInput() > 0)
            files.push_back(InputPath());
        const std::string odx = OdxShapedInput();
        if (odx.empty())
            std::printf("ODX-shaped input: bench_odx could not write a set\n");
        else
            files.push_back(odx);
    }
    std::printf("Parse and release under callgrind, instructions per input byte:\n");
    std::printf("  %-48s %9s %9s %9s %8s\n", "file", "MB", "NanoXML", "pugixml", "ratio");
    for (const std::string& file : files) {
        const double bytes = static_cast<double>(FileSize(file));
        if (bytes == 0) {
            std::printf("  %-48s missing\n", file.c_str());
            continue;
        }
        const double nano = CountInstructions("--parse-once", file, "*NanoXmlParseAndRelease*");
        double pugi = 0;
#ifdef QUARVEL_HAVE_PUGIXML
        pugi = CountInstructions("--pugixml-once", file, "*PugixmlParseAndRelease*");
#endif
        std::printf("  %-48s %9.1f %9.2f %9.2f %8.2f\n", file.c_str(), bytes / 1e6, nano / bytes, pugi / bytes,
                    pugi > 0 ? nano / pugi : 0.0);
    }
}

int Runs(int argc, char** argv)
{
    if (argc >= 3)
        return std::max(1, std::atoi(argv[2]));
    const char* runs = std::getenv("QUARVEL_BENCH_RUNS");
    return runs ? std::max(0, std::atoi(runs)) : 5;
}

}  // namespace

BENCHMARK(BM_NanoXmlParseAndRelease)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NanoXmlSaveFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NanoXmlQuotedWordsInAComment)->RangeMultiplier(4)->Range(25 << 10, 1600 << 10)->Complexity()->Unit(benchmark::kMillisecond);
#ifdef QUARVEL_HAVE_PUGIXML
BENCHMARK(BM_PugixmlParseAndRelease)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PugixmlSaveFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

int main(int argc, char** argv)
{
    if (argc == 3 && std::strncmp(argv[1], "--", 2) == 0 && std::strstr(argv[1], "-once"))
        return RunOnce(argv[1], argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--instructions") == 0) {
        ShowInstructions(std::vector<std::string>(argv + 2, argv + argc));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--whole-process") == 0) {
        CompareWholeProcess(Runs(argc, argv));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double nanoParse = reporter.Rate("BM_NanoXmlParseAndRelease");
    double nanoWrite = reporter.Rate("BM_NanoXmlSaveFile");
    std::printf("input: %s (%.1f MB)\n", InputPath().c_str(), static_cast<double>(FileSize(InputPath())) / 1e6);
    std::printf("NanoXML parse and release %.1f MB/s, write %.1f MB/s\n", nanoParse, nanoWrite);
#ifdef QUARVEL_HAVE_PUGIXML
    double pugiParse = reporter.Rate("BM_PugixmlParseAndRelease");
    double pugiWrite = reporter.Rate("BM_PugixmlSaveFile");
    std::printf("pugixml parse and release %.1f MB/s, write %.1f MB/s\n", pugiParse, pugiWrite);
    if (nanoParse > 0 && pugiParse > 0 && nanoWrite > 0 && pugiWrite > 0)
        std::printf("NanoXML/pugixml throughput ratio: parse and release %.2f, write %.2f\n", nanoParse / pugiParse,
                    nanoWrite / pugiWrite);
#endif
    benchmark::Shutdown();
    CompareWholeProcess(Runs(0, nullptr));
    return 0;
}
