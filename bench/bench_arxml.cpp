// Load timing of the ARXML file object on two large files, phase by phase,
// and the scaling of the parallel reference resolver.
//
//   bench_arxml                   both inputs: the bare NanoXML parse, the
//                                 whole NetConfigArxmlFile::Load, and the
//                                 phases Load records (parse with collection,
//                                 Resolve, readers, freeing); then Resolve
//                                 with 1, 2, 4 and 7 workers
//   bench_arxml --parse-once F    one bare NanoXML::LoadFile of F
//   bench_arxml --load-once F     one NetConfigArxmlFile::Load of F
//   bench_arxml --resolve-once F N  F parsed with the index's collection, then
//                                 one Resolve with N workers (none for 0)
//   bench_arxml --generate F MB   writes the benchmarks' own network file
//   bench_arxml --cluster-pdus    16k, 32k and 64k PDUs on one CAN cluster:
//                                 the load and its readers phase per PDU
//
// The once modes print the peak resident memory; run them under
// valgrind --tool=callgrind for instruction counts. With --separate-threads=yes
// the resolve mode gives each worker's instructions (with N of 2 or more every
// worker is a thread: the first N threads build the index, the next N look the
// references up); N = 1 less N = 0 is the work of a single worker. Start any mode with
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 to compare with huge pages.
//
// Inputs: QUARVEL_BENCH_XML_FILE or /tmp/quarvel_bench_100mb.arxml (made by
// gen_arxml.py; its packages are not those the readers look for, so it times
// parsing, indexing and resolving), and /tmp/quarvel_bench_network_100mb.arxml
// (made here, with the packages "PDU" and "Cluster"). Generated files are
// never part of the source tree. QUARVEL_BENCH_ARXML_RUNS sets the runs per
// figure (default 5; the median is reported).
#include "ArxmlNetworkGenerator.h"

#include "arxml/NetConfigArxmlFile.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

uint64_t FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

std::string GeneratorInput()
{
    if (const char* path = std::getenv("QUARVEL_BENCH_XML_FILE")) {
        return path;
    }
    const std::string path = "/tmp/quarvel_bench_100mb.arxml";
    if (FileSize(path) == 0) {
        const std::string command = std::string("python3 ") + QUARVEL_BENCH_GENERATORS +
                                    "/gen_arxml.py --size-mb 100 -o " + path + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
    }
    return path;
}

std::string NetworkInput()
{
    const std::string path = "/tmp/quarvel_bench_network_100mb.arxml";
    if (FileSize(path) == 0 && !benchgen::WriteArxmlNetwork(path, 100)) {
        return {};
    }
    return path;
}

int Runs()
{
    const char* text = std::getenv("QUARVEL_BENCH_ARXML_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : 5;
    return runs > 0 ? runs : 1;
}

// Peak resident memory of this process in bytes (VmHWM), 0 when unknown.
uint64_t PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return static_cast<uint64_t>(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
        }
    }
    return 0;
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double TimeBareParse(const std::string& path)
{
    const auto start = Clock::now();
    {
        NanoXML document;
        document.LoadFile(path.c_str());
    }
    const double seconds = Seconds(start, Clock::now());
    NanoXML::TakeLog();
    return seconds;
}

// The whole load, timed from outside, with the phases it recorded.
struct LoadRun {
    double whole = 0;
    ArxmlLoadPhases phases;
    size_t pdus = 0;
};

LoadRun TimeLoad(const std::string& path)
{
    LoadRun run;
    const auto start = Clock::now();
    NetConfigArxmlFile file;
    const bool loaded = file.Load(path.c_str());
    run.whole = Seconds(start, Clock::now());
    run.phases = file.GetLastLoadPhases();
    run.pdus = loaded ? file.GetPduCount() : 0;
    NanoXML::TakeLog();
    return run;
}

// References and unresolved references of the file, from an index of its own.
void CountReferences(const std::string& path, size_t* references, size_t* unresolved)
{
    ArxmlRefs refs;
    NanoXML document;
    ArxmlRefs* index = &refs;
    document.SetElementCallback([index](NanoXML* element) { index->OnElement(element); });
    document.LoadFile(path.c_str());
    refs.Resolve(&document);
    *references = refs.GetReferenceCount();
    *unresolved = refs.GetUnresolved().size();
    NanoXML::TakeLog();
}

void ReportLoad(const char* title, const std::string& path)
{
    const double megabytes = static_cast<double>(FileSize(path)) / 1e6;
    std::printf("\n%s: %s (%.1f MB)\n", title, path.c_str(), megabytes);
    size_t references = 0;
    size_t unresolved = 0;
    CountReferences(path, &references, &unresolved);
    std::vector<double> bare, whole, collect, resolve, readers, release;
    size_t pdus = 0;
    // Bare parse and load alternate, so that both meet the same state of the
    // allocator and of the page cache.
    for (int run = 0; run < Runs(); ++run) {
        bare.push_back(TimeBareParse(path));
        const LoadRun load = TimeLoad(path);
        whole.push_back(load.whole);
        collect.push_back(load.phases.parseAndCollect);
        resolve.push_back(load.phases.resolve);
        readers.push_back(load.phases.readers);
        release.push_back(load.phases.release);
        pdus = load.pdus;
    }
    const double bareTime = Median(bare);
    const double wholeTime = Median(whole);
    std::printf("  %zu references, %zu unresolved, %zu PDUs read\n", references, unresolved, pdus);
    std::printf("  bare NanoXML parse (with freeing)  %8.3f s  %7.1f MB/s\n", bareTime, megabytes / bareTime);
    std::printf("  whole Load                         %8.3f s  %7.1f MB/s  = %.2f x bare parse\n", wholeTime,
                megabytes / wholeTime, wholeTime / bareTime);
    std::printf("  phases: parse and collect          %8.3f s\n", Median(collect));
    std::printf("          Resolve                    %8.3f s\n", Median(resolve));
    std::printf("          readers                    %8.3f s\n", Median(readers));
    std::printf("          freeing index and document %8.3f s\n", Median(release));
}

// Links and unresolved list of one Resolve of the one document.
struct Snapshot {
    std::vector<const NanoXML*> links;
    std::vector<const NanoXML*> unresolved;
    bool operator==(const Snapshot& other) const
    {
        return links == other.links && unresolved == other.unresolved;
    }
};

// Seconds that the given number of threads take for a fixed amount of arithmetic without
// memory traffic: how much parallel work the machine gives at the moment.
double TimeArithmetic(unsigned workers)
{
    constexpr uint64_t kSteps = 400000000;
    std::vector<uint64_t> sinks(workers * 8);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < workers; ++k) {
        threads.emplace_back([&sinks, k, workers] {
            uint64_t x = k + 1;
            for (uint64_t i = 0; i < kSteps / workers; ++i) {
                x = x * 6364136223846793005ull + 1442695040888963407ull;
            }
            sinks[k * 8] = x;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return Seconds(start, Clock::now());
}

void ReportResolve(const std::string& path)
{
    ArxmlRefs refs;
    NanoXML document;
    ArxmlRefs* index = &refs;
    document.SetElementCallback([index](NanoXML* element) { index->OnElement(element); });
    document.LoadFile(path.c_str());
    NanoXML::TakeLog();
    std::printf("\nResolve of %s: %zu references\n", path.c_str(), refs.GetReferenceCount());
    Snapshot first;
    double single = 0;
    double singleSlowest = 0;
    for (unsigned workers : {1u, 2u, 4u, 7u}) {
        refs.SetWorkerCount(workers);
        std::vector<double> times;
        std::vector<double> slowest;
        std::vector<double> all;
        Snapshot snapshot;
        for (int run = 0; run < Runs() * 2; ++run) {
            const auto start = Clock::now();
            refs.Resolve(&document);
            times.push_back(Seconds(start, Clock::now()));
            slowest.push_back(refs.GetLastSlowestWorkerSeconds());
            all.push_back(refs.GetLastAllWorkerSeconds());
        }
        for (size_t i = 0; i < refs.GetReferenceCount(); ++i) {
            snapshot.links.push_back(refs.GetReference(i)->link);
        }
        snapshot.unresolved.assign(refs.GetUnresolved().begin(), refs.GetUnresolved().end());
        const double median = Median(times);
        const double critical = Median(slowest);
        if (workers == 1) {
            first = snapshot;
            single = median;
            singleSlowest = critical;
        }
        std::printf("  %u worker%s  %8.4f s  speed-up %.2f | slowest worker %.4f s of processor time, all "
                    "workers %.4f s: speed-up %.2f with a processor per worker  %s\n",
                    workers, workers == 1 ? " " : "s", median, single / median, critical, Median(all),
                    singleSlowest / critical,
                    snapshot == first ? "same links and unresolved list" : "RESULTS DIFFER");
    }
    // The same thread counts on pure arithmetic: the parallelism the machine
    // offered during these runs (a busy machine gives far less than the count).
    const double alone = TimeArithmetic(1);
    std::printf("  machine check, arithmetic only: speed-up");
    for (unsigned workers : {2u, 4u, 7u}) {
        std::printf("  %.2f (%u threads)", alone / TimeArithmetic(workers), workers);
    }
    std::printf("\n");
}

// The readers on many PDUs of one cluster: every frame triggering looks its
// PDU up among the cluster's PDUs, so the time per PDU shows whether that
// look-up grows with the cluster.
int ReportClusterPdus()
{
    std::printf("PDUs on one CAN cluster (median of %d runs)\n", Runs());
    std::printf("  %6s  %9s  %9s  %9s  %12s\n", "PDUs", "parse s", "readers s", "whole s", "readers us/PDU");
    for (int count : {16384, 32768, 65536}) {
        const std::string path = "/tmp/quarvel_bench_cluster_" + std::to_string(count) + ".arxml";
        if (FileSize(path) == 0 && !benchgen::WriteArxmlClusterPdus(path, count)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::vector<double> parse, readers, whole;
        size_t pdus = 0;
        for (int run = 0; run < Runs(); ++run) {
            const LoadRun load = TimeLoad(path);
            parse.push_back(load.phases.parseAndCollect);
            readers.push_back(load.phases.readers);
            whole.push_back(load.whole);
            pdus = load.pdus;
        }
        if (pdus != static_cast<size_t>(count)) {
            std::fprintf(stderr, "%s: %zu PDUs read, %d written\n", path.c_str(), pdus, count);
            return 1;
        }
        std::printf("  %6d  %9.3f  %9.3f  %9.3f  %12.2f\n", count, Median(parse), Median(readers), Median(whole),
                    Median(readers) * 1e6 / count);
    }
    return 0;
}

int ResolveOnce(const char* path, unsigned workers)
{
    ArxmlRefs refs;
    NanoXML document;
    ArxmlRefs* index = &refs;
    document.SetElementCallback([index](NanoXML* element) { index->OnElement(element); });
    const bool loaded = document.LoadFile(path);
    if (workers > 0) {
        refs.SetWorkerCount(workers);
        refs.Resolve(&document);
    }
    std::printf("%zu references, %u workers, %zu unresolved\n", refs.GetReferenceCount(), workers,
                refs.GetUnresolved().size());
    return loaded ? 0 : 1;
}

int RunOnce(const char* mode, const char* path)
{
    const double megabytes = static_cast<double>(FileSize(path)) / 1e6;
    bool done = false;
    if (std::strcmp(mode, "--parse-once") == 0) {
        NanoXML document;
        done = document.LoadFile(path);
        std::printf("NanoXML::LoadFile: %s\n", done ? "loaded" : "failed");
    } else if (std::strcmp(mode, "--load-once") == 0) {
        NetConfigArxmlFile file;
        done = file.Load(path);
        std::printf("NetConfigArxmlFile::Load: %s, %zu PDUs\n", done ? "loaded" : "failed", file.GetPduCount());
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    const double peak = static_cast<double>(PeakResidentBytes()) / 1e6;
    std::printf("peak resident memory %.1f MB = %.2f x the file (%.1f MB)\n", peak, peak / megabytes, megabytes);
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) {
        return benchgen::WriteArxmlNetwork(argv[2], std::atof(argv[3])) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--resolve-once") == 0) {
        return ResolveOnce(argv[2], static_cast<unsigned>(std::atoi(argv[3])));
    }
    if (argc == 2 && std::strcmp(argv[1], "--cluster-pdus") == 0) {
        return ReportClusterPdus();
    }
    if (argc == 3) {
        return RunOnce(argv[1], argv[2]);
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("allocator settings: %s\n", tunables != nullptr ? tunables : "default malloc");
    const std::string generated = GeneratorInput();
    const std::string network = NetworkInput();
    if (generated.empty() || network.empty()) {
        std::fprintf(stderr, "cannot make the inputs\n");
        return 1;
    }
    ReportLoad("gen_arxml.py file", generated);
    ReportLoad("network file with PDU and Cluster packages", network);
    ReportResolve(generated);
    return 0;
}
