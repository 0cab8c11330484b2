// The merge of repeated ARXML containers on documents built in memory, at
// growing sizes, to show that it stays linear:
//
//   Packages/N     N sibling AR-PACKAGE elements under one AR-PACKAGES, every
//                  second one repeating an earlier name (half of them merged)
//   Distinct/N     N sibling packages of distinct names (none merged)
//   Elements/N     N sibling ELEMENTS lists of one element each (all merged
//                  into the first)
//   WithIndex/N    Packages/N with a reference index over the document and
//                  the index brought up to date after the merge
//
// The time per run covers the merge only (the document is built outside the
// timed part); Google Benchmark reports the fitted complexity.
//
// A hostile service description, whole processes (not Google Benchmark):
//
//   bench_someip --nested [N ...]   for each N (default 18 and 30) a generated
//                                   file of N structure types, each with two
//                                   members of the next, loaded into the
//                                   service database by QUARVEL_BENCH_RUNS
//                                   processes (default 5): median and fastest
//                                   wall time, peak RSS, the members read and
//                                   where the structure reader stopped
//   bench_someip --nested-once F    one process: load F, walk every ECU and
//                                   service and generate the declarations
#include "quarvel/IEcu.h"
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/IStructDatatype.h"
#include "quarvel/IVariable.h"
#include "someip/CArxmlDatabase.h"
#include "xml/ArxmlContainerMerge.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Median;

std::unique_ptr<NanoXML> PackageDocument(int64_t count, bool repeat, ArxmlRefs* refs)
{
    std::string text = "<AUTOSAR><AR-PACKAGES>";
    for (int64_t i = 0; i < count; ++i) {
        const int64_t name = repeat ? i / 2 : i;
        text += "<AR-PACKAGE><SHORT-NAME>P" + std::to_string(name) + "</SHORT-NAME><ELEMENTS><I-SIGNAL><SHORT-NAME>S" +
                std::to_string(i) + "</SHORT-NAME></I-SIGNAL></ELEMENTS></AR-PACKAGE>";
    }
    text += "</AR-PACKAGES></AUTOSAR>";
    auto document = std::make_unique<NanoXML>();
    if (refs != nullptr) {
        document->SetElementCallback([refs](NanoXML* element) { refs->OnElement(element); });
    }
    std::size_t length = text.size();
    document->Parse(text.data(), false, length, 0, 0);
    return document;
}

std::unique_ptr<NanoXML> ElementsDocument(int64_t count)
{
    auto document = std::make_unique<NanoXML>();
    NanoXML* package = document->NewChild("AR-PACKAGE", "");
    for (int64_t i = 0; i < count; ++i) {
        package->NewChild("ELEMENTS", "")->NewChild("I-SIGNAL", "");
    }
    return document;
}

// Times the merge alone of documents that `make` builds for each iteration.
template <typename Make>
void MergeEach(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<NanoXML> document = make(state.range(0));
        state.ResumeTiming();
        MergeArxmlTree(document.get());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void Packages(benchmark::State& state)
{
    MergeEach(state, [](int64_t count) { return PackageDocument(count, true, nullptr); });
}

void Distinct(benchmark::State& state)
{
    MergeEach(state, [](int64_t count) { return PackageDocument(count, false, nullptr); });
}

void Elements(benchmark::State& state)
{
    MergeEach(state, [](int64_t count) { return ElementsDocument(count); });
}

void WithIndex(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto refs = std::make_unique<ArxmlRefs>();
        std::unique_ptr<NanoXML> document = PackageDocument(state.range(0), true, refs.get());
        refs->Resolve(document.get());
        state.ResumeTiming();
        ArxmlMergeRecord record;
        MergeArxmlTree(document.get(), &record);
        refs->ApplyMerge(record);
        state.PauseTiming();
        document.reset();
        refs.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Packages)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Distinct)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Elements)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(WithIndex)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// ---- Hostile nested structures ------------------------------------------------------

// N structure types S0 ... S(N-1) of the service Svc, each with the members
// a and b of the next type; S(N-1)'s members are of the VALUE type UInt8.
// Copied out at every use, S0 alone describes 2^(N+1) - 2 members.
std::string NestedDocument(int levels)
{
    const std::string types = "/tzo/services/Svc/datatypes/";
    auto member = [&types](const char* name, const std::string& type) {
        return "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>" + std::string(name) +
               "</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>"
               "<SW-DATA-DEF-PROPS-CONDITIONAL><IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">" +
               types + type +
               "</IMPLEMENTATION-DATA-TYPE-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>"
               "</SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE-ELEMENT>";
    };
    std::string elements = "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>UInt8</SHORT-NAME><CATEGORY>VALUE</CATEGORY>"
                           "</IMPLEMENTATION-DATA-TYPE>";
    for (int i = 0; i < levels; ++i) {
        const std::string next = i + 1 < levels ? "S" + std::to_string(i + 1) : std::string("UInt8");
        elements += "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>S" + std::to_string(i) +
                    "</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><SUB-ELEMENTS>" + member("a", next) +
                    member("b", next) + "</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR><AR-PACKAGES>"
           "<AR-PACKAGE><SHORT-NAME>ECU</SHORT-NAME><ELEMENTS><ECU-INSTANCE><SHORT-NAME>Head</SHORT-NAME>"
           "</ECU-INSTANCE></ELEMENTS></AR-PACKAGE>"
           "<AR-PACKAGE><SHORT-NAME>tzo</SHORT-NAME><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>services</SHORT-NAME>"
           "<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>Svc</SHORT-NAME><ELEMENTS/><AR-PACKAGES><AR-PACKAGE>"
           "<SHORT-NAME>datatypes</SHORT-NAME><ELEMENTS>" +
           elements +
           "</ELEMENTS></AR-PACKAGE></AR-PACKAGES></AR-PACKAGE></AR-PACKAGES></AR-PACKAGE></AR-PACKAGES>"
           "</AR-PACKAGE></AR-PACKAGES></AUTOSAR>\n";
}

uint64_t CountMembers(const IStructDatatype* structure)
{
    uint64_t count = 0;
    for (size_t i = 0; structure != nullptr && i < structure->GetMemberCount(); ++i) {
        const IVariable* member = structure->GetMember(i);
        count += 1 + (member->HasStruct() ? CountMembers(member->GetStruct()) : 0);
    }
    return count;
}

// One load of the file with every service's structures walked and declared;
// prints the times of both, the members, the declaration bytes, the
// reader's stop line and the peak RSS.
int NestedOnce(const char* path)
{
    const auto start = std::chrono::steady_clock::now();
    CArxmlDatabase database;
    const char* paths[] = {path};
    if (!database.Load(paths, 1)) {
        std::printf("load failed: %s", database.GetLog());
        return 1;
    }
    const auto loaded = std::chrono::steady_clock::now();
    uint64_t members = 0;
    size_t declarationBytes = 0;
    for (size_t e = 0; e < database.GetEcuCount(); ++e) {
        IEcu* ecu = database.GetEcu(e);
        for (size_t s = 0; s < ecu->GetServiceCount(); ++s) {
            ISomeIpServiceCfg* service = ecu->GetService(s);
            for (size_t i = 0; i < service->GetStructCount(); ++i) {
                members += CountMembers(service->GetStruct(i));
            }
            declarationBytes += std::strlen(service->GetStructDeclarations());
        }
    }
    const auto declared = std::chrono::steady_clock::now();
    const std::string log = database.GetLog();
    const size_t stop = log.find("Service structures make more than");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("load ms %.1f\ndeclarations ms %.1f\nmembers %llu\ndeclaration bytes %zu\nstop %s\npeak RSS kB %ld\n",
                std::chrono::duration<double, std::milli>(loaded - start).count(),
                std::chrono::duration<double, std::milli>(declared - loaded).count(),
                static_cast<unsigned long long>(members), declarationBytes,
                stop == std::string::npos ? "none" : log.substr(stop, log.find('\r', stop) - stop).c_str(),
                usage.ru_maxrss);
    return 0;
}

struct NestedRun {
    bool ok = false;
    double wallSeconds = 0;
    double peakMegabytes = 0;
    std::string output;
};

NestedRun RunNestedOnce(const std::string& path)
{
    NestedRun run;
    bench::Spawned child = bench::SpawnAndWait("/proc/self/exe", {"/proc/self/exe", "--nested-once", path}, false);
    run.ok = child.ok;
    run.wallSeconds = child.wallSeconds;
    run.output = std::move(child.output);
    // The child reports its own peak: wait4's maximum would count this process too.
    const size_t at = run.output.find("peak RSS kB ");
    if (at != std::string::npos) {
        run.peakMegabytes = std::strtod(run.output.c_str() + at + 12, nullptr) * 1024.0 / 1e6;
    }
    return run;
}

int Nested(const std::vector<int>& levelsList)
{
    const char* runsText = std::getenv("QUARVEL_BENCH_RUNS");
    const int runs = runsText != nullptr ? std::max(1, std::atoi(runsText)) : 5;
    for (int levels : levelsList) {
        const std::string path = "/tmp/quarvel_bench_nested_" + std::to_string(levels) + ".arxml";
        const std::string text = NestedDocument(levels);
        std::ofstream(path, std::ios::binary) << text;
        std::vector<double> wall;
        std::vector<double> peak;
        std::string output;
        for (int i = 0; i < runs; ++i) {
            const NestedRun run = RunNestedOnce(path);
            if (!run.ok) {
                std::printf("N = %d: the load failed\n%s", levels, run.output.c_str());
                return 1;
            }
            wall.push_back(run.wallSeconds);
            peak.push_back(run.peakMegabytes);
            output = run.output;
        }
        std::printf("N = %d (%zu bytes), %d processes: median %.1f ms, fastest %.1f ms, peak RSS median %.1f MB\n%s\n",
                    levels, text.size(), runs, Median(wall) * 1e3, *std::min_element(wall.begin(), wall.end()) * 1e3,
                    Median(peak), output.c_str());
        std::remove(path.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--nested-once") == 0) {
        return NestedOnce(argv[2]);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--nested") == 0) {
        std::vector<int> levels;
        for (int i = 2; i < argc; ++i) {
            levels.push_back(std::atoi(argv[i]));
        }
        return Nested(levels.empty() ? std::vector<int>{18, 30} : levels);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
