// The ODX step on a generated document set: one container with a base
// variant and four ECU variants (PARENT-REFs to the base variant), N
// services with REQUEST-REF, POS-/NEG-RESPONSE-REFS, FUNCT-CLASS-REFS and,
// for every tenth, a SESSION relation; requests and responses with
// parameters by DOP-REF and DOP-SNREF; a second document of data object
// properties referred to by DOCREF; about 1 % of the references miss. The
// generator is seeded, so every run sees the same documents; they are written
// to a temporary folder and removed at the end. The documents are valid ODX
// (namespace declared, every data object and constant with its coded and
// physical type), so other ODX readers take the same files.
//
//   bench_odx                         the in-process part below
//   bench_odx --load-rows [RUNS]      the whole load (parse and build, as
//                                     the program loads the files) of the
//                                     1k, 10k and 30k sets, each in cold
//                                     processes: median wall time, peak RSS
//                                     as a multiple of the files, and
//                                     instructions per byte of the files
//                                     (callgrind, when valgrind is installed)
//   bench_odx --write-set N FOLDER    writes the set of N services into FOLDER
//                                     (main.odx-d and lib.odx-d)
//   bench_odx --write-chain L N FOLDER [NAME_LENGTH]
//                                     writes a chain of L ECU variants of N
//                                     services each into FOLDER (chain.odx-d),
//                                     each variant inheriting from the one
//                                     before, for --load-once; each service's
//                                     value parameter has a name of
//                                     NAME_LENGTH characters when given
//   bench_odx --write-wide V N FOLDER
//                                     writes a base variant of N services
//                                     without parameters and V ECU variants
//                                     that inherit them into FOLDER
//                                     (wide.odx-d), for --load-once
//   bench_odx --write-fan V N P FOLDER
//                                     writes a base variant of N services
//                                     (request and response of P parameters
//                                     each) and V ECU variants
//                                     that inherit them into FOLDER
//                                     (fan.odx-d), for --load-once
//   bench_odx --load-once FOLDER [--ecus]
//                                     loads the set in FOLDER: every file with
//                                     LoadOdxFile, the last one with build;
//                                     prints its seconds, the peak RSS and
//                                     the lines of the bounds that stopped
//                                     the reading; with --ecus also each
//                                     ECU's services and parameters
//   bench_odx --fan-rows [RUNS]       the fans of large valid ECUs (2,000 and
//                                     4,000 services, 40 to 130 variants, 10
//                                     and 20 parameters) and
//   bench_odx --hostile-rows [RUNS]   the hostile chains (63 layers of 1,000
//                                     and 2,000 services; of 540 and 475 with
//                                     2,000- and 4,000-character parameter
//                                     names) and the wide fan (2,000 variants
//                                     inheriting 2,000 services), each loaded
//                                     in cold processes (default 1 run):
//                                     size, load time, peak RSS, how many
//                                     variants hold every service they
//                                     define and inherit, and the bound's line
//   bench_odx --save-workspace FOLDER FILE
//                                     loads the set in FOLDER into a root's
//                                     diagnostic library and saves the root
//                                     as the workspace file FILE
//   bench_odx --workspace-once FILE   LoadWorkspace of FILE into a root with
//                                     a network configuration and a
//                                     diagnostic library, as the program does
//   bench_odx --libraries-once N FOLDER
//                                     N diagnostic libraries of one root, each
//                                     loading the set in FOLDER
//
// In-process part: the default of 100000 services gives about one million
// queued references in about 200 MB of XML. Measured: building the index,
// Resolve with 1, 2, 4 and 7 workers (median of 5 repetitions each; counters
// refs_per_s and unresolved, cpu_ms of all threads, and same_misses = 1 when
// the unresolved list equals that of one worker), and the whole Build for N/2
// and N services (its time should about double). Each benchmark reports the
// process's peak RSS so far.
// Environment: QUARVEL_ODX_BENCH_SERVICES overrides N; QUARVEL_BENCH_RUNS the
// runs of --load-rows (default 5).
//
// Also: listing the names of a PDX archive of 20,001 entries as the program
// does after opening it (the count, then every name by its index).
#include <benchmark/benchmark.h>

#include "BenchFigures.h"
#include "BenchProcess.h"
#include "OdxInheritanceGenerator.h"
#include "OdxSetGenerator.h"

#include "core/Quarvel.h"
#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxRefIndex.h"
#include "xml/NanoXML.h"

#include <sys/resource.h>
#include <zip.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>


namespace {

using bench::Median;

using bench::SecondsSince;
using bench::Spawned;
using bench::SpawnAndWait;

int DefaultServices()
{
    const char* text = std::getenv("QUARVEL_ODX_BENCH_SERVICES");
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : 100000;
}

// User and system time of the whole process so far, in milliseconds.
double ProcessCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Writes text into folder (made when missing) as name; the bytes written, 0 on a failure.
size_t WriteDocument(const std::string& text, const std::filesystem::path& folder, const char* name)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(folder / name, std::ios::binary);
    out << text;
    out.close();
    return out ? text.size() : 0;
}

// Writes the fan into folder as fan.odx-d; the bytes written, 0 on a failure.
size_t WriteFan(int variants, int services, int params, const std::filesystem::path& folder)
{
    return WriteDocument(benchgen::OdxFanDocument(variants, services, params), folder, "fan.odx-d");
}

// Writes the chain into folder as chain.odx-d; the bytes written, 0 on a failure.
size_t WriteChain(int layers, int services, size_t nameLength, const std::filesystem::path& folder)
{
    return WriteDocument(benchgen::OdxChainDocument(layers, services, nameLength), folder, "chain.odx-d");
}

// Writes the wide fan into folder as wide.odx-d; the bytes written, 0 on a failure.
size_t WriteWide(int variants, int services, const std::filesystem::path& folder)
{
    return WriteDocument(benchgen::OdxWideDocument(variants, services), folder, "wide.odx-d");
}

// The ODX files of a folder in name order: lib.odx-d before main.odx-d.
std::vector<std::string> SetFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".odx-d") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The generated set of one size: its files and, parsed once, its documents.
struct DocumentSet {
    std::filesystem::path folder;
    std::vector<std::string> files;
    std::vector<std::unique_ptr<NanoXML>> documents;
    size_t bytes = 0;
};

std::filesystem::path BenchFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarvel_bench_odx_" + std::to_string(::getpid()));
    return folder;
}

// The generated sets by number of services; emptied before the program ends,
// while the XML layer's storage still exists.
std::map<int, DocumentSet>& Sets()
{
    static std::map<int, DocumentSet> sets;
    return sets;
}

DocumentSet& SetOf(int services, bool parse)
{
    DocumentSet& set = Sets()[services];
    if (set.files.empty()) {
        set.folder = BenchFolder() / std::to_string(services);
        set.bytes = benchgen::WriteOdxSet(services, set.folder);
        set.files = SetFiles(set.folder);
    }
    if (parse && set.documents.empty()) {
        for (const std::string& path : set.files) {
            auto document = std::make_unique<NanoXML>();
            NanoXmlParseResult result;
            document->LoadFile(path.c_str(), false, result);
            set.documents.push_back(std::move(document));
        }
        NanoXML::TakeLog();
    }
    return set;
}

void IndexSet(OdxRefIndex& index, DocumentSet& set)
{
    uint32_t source = 0;
    for (const auto& document : set.documents) {
        index.SetSource(++source);
        index.AddElement(document.get());
        index.AddSubtree(document.get());
    }
    index.Prepare();
}

void BM_OdxIndex(benchmark::State& state)
{
    DocumentSet& set = SetOf(static_cast<int>(state.range(0)), true);
    size_t queued = 0;
    for (auto _ : state) {
        auto index = std::make_unique<OdxRefIndex>();
        IndexSet(*index, set);
        queued = index->GetWork().size();
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    state.counters["queued_refs"] = static_cast<double>(queued);
    state.counters["xml_MB"] = static_cast<double>(set.bytes) / 1e6;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// The unresolved list of one worker, as work indices, to compare the others with.
std::vector<size_t> g_singleWorkerMisses;

void BM_OdxResolve(benchmark::State& state)
{
    DocumentSet& set = SetOf(DefaultServices(), true);
    const auto workers = static_cast<uint32_t>(state.range(0));
    OdxRefIndex index;
    IndexSet(index, set);
    index.SetWorkerCount(workers);
    // The CPU time of all workers against the wall time shows how many ran
    // at once (on a busy machine fewer than the workers).
    double cpuMs = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuMilliseconds();
        index.Resolve();
        state.PauseTiming();
        cpuMs += ProcessCpuMilliseconds() - cpuBefore;
        NanoXML::TakeLog();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    std::map<const NanoXML*, size_t> position;
    for (size_t i = 0; i < index.GetWork().size(); ++i) {
        position[index.GetWork()[i].element] = i;
    }
    std::vector<size_t> misses;
    for (const NanoXML* element : index.GetUnresolved()) {
        misses.push_back(position[element]);
    }
    if (workers == 1) {
        g_singleWorkerMisses = misses;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * index.GetWork().size()));
    state.counters["refs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * index.GetWork().size()), benchmark::Counter::kIsRate);
    state.counters["queued_refs"] = static_cast<double>(index.GetWork().size());
    state.counters["unresolved"] = static_cast<double>(index.GetUnresolvedCount());
    state.counters["same_misses"] = misses == g_singleWorkerMisses ? 1 : 0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// The sum of the times of the last build's log lines that begin with label.
double LoggedMilliseconds(const std::string& log, const std::string& label)
{
    const size_t lastBuild = log.rfind("ODX Refs multicore: ");
    double sum = 0;
    for (size_t at = log.find(label, lastBuild == std::string::npos ? 0 : lastBuild); at != std::string::npos;
         at = log.find(label, at + 1)) {
        sum += std::atof(log.c_str() + at + label.size());
    }
    return sum;
}

void BM_OdxBuild(benchmark::State& state)
{
    const int services = static_cast<int>(state.range(0));
    DocumentSet& set = SetOf(services, false);
    CDiagnoseLib library;
    for (const std::string& path : set.files) {
        library.LoadOdxFile(path.c_str(), false);
    }
    size_t ecus = 0;
    double resolveMs = 0;
    double servicesMs = 0;
    for (auto _ : state) {
        library.Build();
        ecus = library.GetEcuCount();
        state.PauseTiming();
        // The step's own times, from its log lines.
        const std::string log = library.GetLog();
        resolveMs = LoggedMilliseconds(log, "ODX Refs multicore: ");
        servicesMs = LoggedMilliseconds(log, "Services collection time: ");
        library.AppendLog("");
        state.ResumeTiming();
    }
    state.counters["resolve_ms"] = resolveMs;
    state.counters["services_ms"] = servicesMs;
    state.counters["services"] = services;
    state.counters["ecus"] = static_cast<double>(ecus);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    NanoXML::TakeLog();
}


// ---- Whole load in cold processes ----------------------------------------------------------------

// The reference figures of the whole load of the 10k set, from the reader as
// it stood while it still wrote the path of every object it read: 3 to 5
// times faster than odxtools (a Python reader) on the same files, at about 11
// times the files in peak RSS, with 179 instructions per byte of the files
// (160 for 1k, 181 for 30k). The target: at least 10 times faster than
// odxtools, under 5 times the files.
constexpr const char* kEarlierLoad =
    "before: 179 instr/byte, 11.4 x the files; 3 to 5 x faster than odxtools. Target: 10 x faster, under 5 x";
constexpr int kLoadRowServices[] = {1000, 10000, 30000};


// The lines of the log where a bound of the build stopped the reading.
std::vector<std::string> BoundLines(const std::string& log)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < log.size();) {
        size_t end = log.find("\r\n", start);
        end = end == std::string::npos ? log.size() : end;
        const std::string line = log.substr(start, end - start);
        if (line.rfind("ODX Warning: the ", 0) == 0 && line.rfind("ODX Warning: the parent layers", 0) != 0) {
            lines.push_back(line);
        }
        start = end + 2;
    }
    return lines;
}

// The top-level parameters of every request and response of the ECU's services.
size_t ParamsOf(const IECU& ecu)
{
    size_t params = 0;
    for (size_t c = 0; c < ecu.GetFunctionalClassCount(); ++c) {
        const IFunctionalClass* functionalClass = ecu.GetFunctionalClass(c);
        for (size_t s = 0; s < functionalClass->GetServiceCount(); ++s) {
            IUDSService* service = functionalClass->GetService(s);
            for (size_t i = 0; i < service->GetRequestCount(); ++i) {
                params += service->GetRequest(i)->GetParamCount();
            }
            for (size_t i = 0; i < service->GetPositiveResponseCount(); ++i) {
                params += service->GetPositiveResponse(i)->GetParamCount();
            }
            for (size_t i = 0; i < service->GetNegativeResponseCount(); ++i) {
                params += service->GetNegativeResponse(i)->GetParamCount();
            }
        }
    }
    return params;
}

// One whole load, as the program loads a set: the files one after the
// other, the last one with build. Prints the lines of the bounds that
// stopped the reading, and with perEcu each ECU's services and parameters
// ("ecu NAME services S params P").
int LoadOnce(const std::filesystem::path& folder, bool perEcu)
{
    const std::vector<std::string> files = SetFiles(folder);
    if (files.empty()) {
        std::fprintf(stderr, "no .odx-d file in %s\n", folder.string().c_str());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    bool done = true;
    size_t services = 0;
    {
        CDiagnoseLib library;
        for (size_t i = 0; i < files.size(); ++i) {
            done = library.LoadOdxFile(files[i].c_str(), i + 1 == files.size()) && done;
        }
        std::string ecuLines;
        for (size_t e = 0; e < library.GetEcuCount(); ++e) {
            const IECU* ecu = library.GetEcu(e);
            size_t own = 0;
            for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
                own += ecu->GetFunctionalClass(c)->GetServiceCount();
            }
            services += own;
            if (perEcu) {
                ecuLines += "ecu " + std::string(ecu->GetName()) + " services " + std::to_string(own) + " params " +
                            std::to_string(ParamsOf(*ecu)) + "\n";
            }
        }
        std::printf("load: %s, %zu ECUs, %zu services, step seconds %.6f, ", done ? "done" : "failed",
                    library.GetEcuCount(), services, SecondsSince(start));
        const std::vector<std::string> lines = BoundLines(library.GetLog());
        NanoXML::TakeLog();
        std::printf("peak RSS kB %ld\n", static_cast<long>(PeakResidentMegabytes() * 1024.0));
        for (const std::string& line : lines) {
            std::printf("bound: %s\n", line.c_str());
        }
        std::fputs(ecuLines.c_str(), stdout);
    }
    return done && services > 0 ? 0 : 1;
}

// Loads the set in folder into a diagnostic library of a root as the
// program does, then saves the root as a workspace file at out.
int SaveWorkspaceOnce(const std::filesystem::path& folder, const char* out)
{
    const std::vector<std::string> files = SetFiles(folder);
    Quarvel quarvel;
    quarvel.CreateNetConfig();
    IDiagnoseLib* library = quarvel.CreateDiagnoseLib();
    bool done = library != nullptr && !files.empty();
    for (size_t i = 0; done && i < files.size(); ++i) {
        done = library->LoadOdxFile(files[i].c_str(), i + 1 == files.size());
    }
    done = done && quarvel.SaveWorkspace(out);
    std::error_code error;
    std::printf("save: %s, %ju bytes in %s\n", done ? "done" : "failed",
                static_cast<uintmax_t>(std::filesystem::file_size(out, error)), out);
    return done ? 0 : 1;
}

size_t CountServices(const IDiagnoseLib& library)
{
    size_t services = 0;
    for (size_t e = 0; e < library.GetEcuCount(); ++e) {
        const IECU* ecu = library.GetEcu(e);
        for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
            services += ecu->GetFunctionalClass(c)->GetServiceCount();
        }
    }
    return services;
}

// LoadWorkspace of file as the program does: a network configuration and a
// diagnostic library stand before the file is read.
int LoadWorkspaceOnce(const char* file)
{
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    {
        Quarvel quarvel;
        quarvel.CreateNetConfig();
        IDiagnoseLib* library = quarvel.CreateDiagnoseLib();
        done = library != nullptr && quarvel.LoadWorkspace(file);
        std::printf("workspace: %s, %zu ECUs, %zu services, step seconds %.6f, ", done ? "done" : "failed",
                    library != nullptr ? library->GetEcuCount() : 0, library != nullptr ? CountServices(*library) : 0,
                    SecondsSince(start));
        if (!done) {
            std::printf("log: %.600s, ", quarvel.GetLog());
        }
    }
    NanoXML::TakeLog();
    std::printf("peak RSS kB %ld\n", static_cast<long>(PeakResidentMegabytes() * 1024.0));
    return done ? 0 : 1;
}

// count diagnostic libraries of one root, each loading the set in folder.
int LoadLibrariesOnce(int count, const std::filesystem::path& folder)
{
    const std::vector<std::string> files = SetFiles(folder);
    const auto start = std::chrono::steady_clock::now();
    int loaded = 0;
    {
        Quarvel quarvel;
        for (int n = 0; n < count; ++n) {
            IDiagnoseLib* library = quarvel.CreateDiagnoseLib();
            bool done = library != nullptr && !files.empty();
            for (size_t i = 0; done && i < files.size(); ++i) {
                done = library->LoadOdxFile(files[i].c_str(), i + 1 == files.size());
            }
            loaded += done ? 1 : 0;
            if (!done && library != nullptr) {
                const std::string log = library->GetLog();
                const size_t at = log.find("ERROR");
                std::printf("library %d: %.300s\n", n, at != std::string::npos ? log.c_str() + at : "");
            }
        }
        std::printf("libraries: %d of %d loaded, step seconds %.6f, ", loaded, count, SecondsSince(start));
    }
    NanoXML::TakeLog();
    std::printf("peak RSS kB %ld\n", static_cast<long>(PeakResidentMegabytes() * 1024.0));
    return 0;
}

// The number after label in text; 0 without it.
double NumberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at != std::string::npos ? std::strtod(text.c_str() + at + label.size(), nullptr) : 0;
}

// The instructions callgrind counts for one load of folder; 0 when valgrind
// cannot run.
double CountInstructions(const std::string& folder)
{
    // Under valgrind /proc/self/exe would name valgrind itself.
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) {
        return 0;
    }
    const Spawned child = SpawnAndWait(
        "valgrind", {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", self, "--load-once", folder},
        true);
    return child.ok ? NumberAfter(child.output, "Collected : ") : 0;
}

void ShowLoadRows(int runs)
{
    const std::filesystem::path root = BenchFolder() / "load";
    std::printf("Whole load (parse and build) of the generated sets, cold processes, median of %d runs:\n", runs);
    std::printf("  %-8s %9s %9s %10s %10s %12s %8s\n", "set", "files MB", "services", "process s", "load s",
                "peak RSS MB", "x files");
    struct Row {
        int services;
        std::string folder;
        double megabytes;
    };
    std::vector<Row> rows;
    for (const int services : kLoadRowServices) {
        const std::filesystem::path folder = root / std::to_string(services);
        const size_t bytes = benchgen::WriteOdxSet(services, folder);
        if (bytes == 0) {
            std::printf("  %dk: the set could not be written to %s\n", services / 1000, folder.string().c_str());
            continue;
        }
        rows.push_back({services, folder.string(), static_cast<double>(bytes) / 1e6});
        std::vector<double> wall;
        std::vector<double> step;
        std::vector<double> peak;
        int failed = 0;
        for (int run = 0; run < runs; ++run) {
            const Spawned child = SpawnAndWait("/proc/self/exe", {"/proc/self/exe", "--load-once", folder.string()},
                                               false);
            if (!child.ok) {
                ++failed;
                continue;
            }
            wall.push_back(child.wallSeconds);
            step.push_back(NumberAfter(child.output, "step seconds "));
            peak.push_back(NumberAfter(child.output, "peak RSS kB ") * 1024.0 / 1e6);
        }
        const double megabytes = rows.back().megabytes;
        std::printf("  %-8s %9.1f %9d %10.3f %10.3f %12.1f %8.2f%s\n", (std::to_string(services / 1000) + "k").c_str(),
                    megabytes, services, Median(wall), Median(step), Median(peak), Median(peak) / megabytes,
                    failed > 0 ? "   (some runs failed)" : "");
        if (services == 10000) {
            std::printf("  %-8s %s\n", "", kEarlierLoad);
        }
    }
    std::printf("  Instructions per byte of the files (callgrind, one load):");
    for (const Row& row : rows) {
        const double instructions = CountInstructions(row.folder);
        if (instructions <= 0) {
            std::printf(" n/a (no valgrind)");
            break;
        }
        std::printf("  %dk %.0f", row.services / 1000, instructions / (row.megabytes * 1e6));
    }
    std::printf("\n");
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

// ---- Inheritance: fans and hostile shapes in cold processes ---------------------------------------

// One generated input of the inheritance rows and what each of its ECUs
// holds when it loads whole.
struct InheritanceRow {
    enum class Shape { Fan, Chain, Wide };
    Shape shape;
    // Fan: variants, services, parameters; chain: layers, services, name
    // length; wide: variants, services.
    int a;
    int b;
    int c;

    std::string Name() const
    {
        switch (shape) {
        case Shape::Fan:
            return "fan " + std::to_string(b) + "x" + std::to_string(a) + "x" + std::to_string(c);
        case Shape::Chain:
            return "chain " + std::to_string(a) + "x" + std::to_string(b) +
                   (c > 5 ? ", names of " + std::to_string(c) : std::string());
        case Shape::Wide:
            break;
        }
        return "wide " + std::to_string(a) + "x" + std::to_string(b);
    }
    size_t Write(const std::filesystem::path& folder) const
    {
        switch (shape) {
        case Shape::Fan:
            return WriteFan(a, b, c, folder);
        case Shape::Chain:
            return WriteChain(a, b, static_cast<size_t>(c), folder);
        case Shape::Wide:
            break;
        }
        return WriteWide(a, b, folder);
    }
    // The services and top-level parameters ECU index holds when whole.
    std::pair<size_t, size_t> Whole(size_t index) const
    {
        const size_t services = static_cast<size_t>(b);
        switch (shape) {
        case Shape::Fan:
            return index == 0 ? std::make_pair(services, services * 2 * size_t(c))
                              : std::make_pair(services + 1, (services + 1) * 2 * size_t(c));
        case Shape::Chain:
            return {(index + 1) * services, (index + 1) * services * 2};
        case Shape::Wide:
            break;
        }
        return {services, 0};
    }
    size_t Ecus() const { return static_cast<size_t>(shape == Shape::Chain ? a : a + 1); }
};

// The ECUs of a --load-once --ecus output that hold every service and
// parameter of the row's shape.
size_t WholeEcus(const InheritanceRow& row, const std::string& output)
{
    size_t whole = 0;
    size_t index = 0;
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end;
        const std::string line = output.substr(start, end - start);
        if (line.rfind("ecu ", 0) == 0) {
            const auto held = std::make_pair(static_cast<size_t>(NumberAfter(line, " services ")),
                                             static_cast<size_t>(NumberAfter(line, " params ")));
            whole += held == row.Whole(index++) ? 1 : 0;
        }
        start = end + 1;
    }
    return whole;
}

// Loads each row's input in cold processes: file size, median load time and
// peak RSS, how many variants hold every service they define and inherit,
// and the line of the bound that stopped the reading, if one did.
void ShowInheritanceRows(const char* title, const std::vector<InheritanceRow>& rows, int runs)
{
    const std::filesystem::path root = BenchFolder() / "inheritance";
    std::printf("%s, cold processes, median of %d runs:\n", title, runs);
    std::printf("  %-26s %9s %9s %12s  %s\n", "input", "file MB", "load s", "peak RSS MB", "variants whole");
    for (const InheritanceRow& row : rows) {
        const size_t bytes = row.Write(root);
        if (bytes == 0) {
            std::printf("  %-26s could not be written to %s\n", row.Name().c_str(), root.string().c_str());
            continue;
        }
        std::vector<double> step;
        std::vector<double> peak;
        std::string last;
        for (int run = 0; run < runs; ++run) {
            const Spawned child = SpawnAndWait(
                "/proc/self/exe", {"/proc/self/exe", "--load-once", root.string(), "--ecus"}, false);
            if (child.output.find("load: ") == std::string::npos) {
                continue;
            }
            step.push_back(NumberAfter(child.output, "step seconds "));
            peak.push_back(static_cast<double>(child.usage.ru_maxrss) * 1024.0 / 1e6);
            last = child.output;
        }
        const size_t whole = WholeEcus(row, last);
        std::printf("  %-26s %9.1f %9.3f %12.1f  %zu of %zu%s\n", row.Name().c_str(), static_cast<double>(bytes) / 1e6,
                    Median(step), Median(peak), whole, row.Ecus(),
                    last.empty() ? " (no run finished)" : whole == row.Ecus() ? ": every variant whole" : "");
        for (size_t at = last.find("bound: "); at != std::string::npos; at = last.find("bound: ", at + 1)) {
            std::printf("  %-26s %s\n", "", last.substr(at + 7, last.find('\n', at) - at - 7).c_str());
        }
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
}

// The fans of large valid ECUs: services x variants x parameters.
const std::vector<InheritanceRow>& FanRows()
{
    using Shape = InheritanceRow::Shape;
    static const std::vector<InheritanceRow> rows = {
        {Shape::Fan, 40, 2000, 10}, {Shape::Fan, 60, 2000, 10}, {Shape::Fan, 40, 4000, 10},
        {Shape::Fan, 40, 2000, 20}, {Shape::Fan, 130, 2000, 10}};
    return rows;
}

// Hostile shapes: chains of 63 layers (with short and with long parameter
// names) and a wide fan of tiny services.
const std::vector<InheritanceRow>& HostileRows()
{
    using Shape = InheritanceRow::Shape;
    static const std::vector<InheritanceRow> rows = {{Shape::Chain, 63, 1000, 0},   {Shape::Chain, 63, 2000, 0},
                                                     {Shape::Chain, 63, 540, 2000}, {Shape::Chain, 63, 475, 4000},
                                                     {Shape::Wide, 2000, 2000, 0}};
    return rows;
}

int Runs(int argc, char** argv)
{
    if (argc >= 3) {
        return std::max(1, std::atoi(argv[2]));
    }
    const char* runs = std::getenv("QUARVEL_BENCH_RUNS");
    return runs != nullptr ? std::max(1, std::atoi(runs)) : 5;
}

// A PDX archive of 20,001 small entries, written once with libzip.
const std::string& ManyEntryArchive()
{
    static const std::string path = [] {
        std::filesystem::create_directories(BenchFolder());
        const std::string archivePath = (BenchFolder() / "many.pdx").string();
        int error = 0;
        zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        static const char kBody[] = "<ODX/>";
        for (int i = 0; i <= 20000; ++i) {
            const std::string name = "entry_" + std::to_string(i) + (i % 2 == 0 ? ".odx-d" : ".txt");
            zip_source_t* source = zip_source_buffer(archive, kBody, sizeof kBody - 1, 0);
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
        }
        zip_close(archive);
        return archivePath;
    }();
    return path;
}

// Listing every entry name of the archive as the program does after opening
// it: the count, then each name by its index, on a fresh library object.
void BM_PdxEntryNames(benchmark::State& state)
{
    const std::string& path = ManyEntryArchive();
    size_t listed = 0;
    for (auto _ : state) {
        CDiagnoseLib library;
        const uint32_t count = library.GetPdxEntryCount(path.c_str());
        listed = 0;
        for (uint32_t i = 0; i < count; ++i) {
            listed += *library.GetPdxEntryName(path.c_str(), i) != 0 ? 1 : 0;
        }
    }
    state.counters["entries"] = static_cast<double>(listed);
}

} // namespace

BENCHMARK(BM_PdxEntryNames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OdxIndex)->Arg(DefaultServices())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OdxResolve)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_OdxBuild)
    ->Arg(DefaultServices() / 2)->Arg(DefaultServices())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

int main(int argc, char** argv)
{
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--ecus") == 0)) &&
        std::strcmp(argv[1], "--load-once") == 0) {
        return LoadOnce(argv[2], argc == 4);
    }
    if (argc == 4 && std::strcmp(argv[1], "--write-set") == 0) {
        const int services = std::atoi(argv[2]);
        const size_t bytes = services > 0 ? benchgen::WriteOdxSet(services, argv[3]) : 0;
        std::printf("%zu bytes in %s\n", bytes, argv[3]);
        return bytes > 0 ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--save-workspace") == 0) {
        return SaveWorkspaceOnce(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--workspace-once") == 0) {
        return LoadWorkspaceOnce(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--libraries-once") == 0) {
        return LoadLibrariesOnce(std::max(1, std::atoi(argv[2])), argv[3]);
    }
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--write-chain") == 0) {
        const int layers = std::atoi(argv[2]);
        const int services = std::atoi(argv[3]);
        const int nameLength = argc == 6 ? std::atoi(argv[5]) : 0;
        const size_t bytes = layers > 0 && services > 0 && nameLength >= 0
                                 ? WriteChain(layers, services, static_cast<size_t>(nameLength), argv[4])
                                 : 0;
        std::printf("%zu bytes in %s\n", bytes, argv[4]);
        return bytes > 0 ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "--write-wide") == 0) {
        const int variants = std::atoi(argv[2]);
        const int services = std::atoi(argv[3]);
        const size_t bytes = variants > 0 && services > 0 ? WriteWide(variants, services, argv[4]) : 0;
        std::printf("%zu bytes in %s\n", bytes, argv[4]);
        return bytes > 0 ? 0 : 1;
    }
    if (argc == 6 && std::strcmp(argv[1], "--write-fan") == 0) {
        const int variants = std::atoi(argv[2]);
        const int services = std::atoi(argv[3]);
        const int params = std::atoi(argv[4]);
        const size_t bytes =
            variants > 0 && services > 0 && params > 0 ? WriteFan(variants, services, params, argv[5]) : 0;
        std::printf("%zu bytes in %s\n", bytes, argv[5]);
        return bytes > 0 ? 0 : 1;
    }
    if (argc >= 2 && (std::strcmp(argv[1], "--fan-rows") == 0 || std::strcmp(argv[1], "--hostile-rows") == 0)) {
        const bool fans = std::strcmp(argv[1], "--fan-rows") == 0;
        ShowInheritanceRows(fans ? "Fans of variants (services x variants x parameters)"
                                 : "Hostile inheritance (layers x services, variants x services)",
                            fans ? FanRows() : HostileRows(), argc >= 3 ? std::max(1, std::atoi(argv[2])) : 1);
        std::error_code error;
        std::filesystem::remove_all(BenchFolder(), error);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--load-rows") == 0) {
        ShowLoadRows(Runs(argc, argv));
        std::error_code error;
        std::filesystem::remove_all(BenchFolder(), error);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Sets().clear();
    std::error_code error;
    std::filesystem::remove_all(BenchFolder(), error);
    return 0;
}
