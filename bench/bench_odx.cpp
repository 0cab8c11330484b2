// The ODX step on a generated document set: one container with a base
// variant and four ECU variants (PARENT-REFs to the base variant), N
// services with REQUEST-REF, POS-/NEG-RESPONSE-REFS, FUNCT-CLASS-REFS and,
// for every tenth, a SESSION relation; requests and responses with
// parameters by DOP-REF and DOP-SNREF; a second document of data object
// properties referred to by DOCREF; about 1 % of the references miss. The
// generator is seeded, so every run sees the same documents; they are written
// to a temporary folder and removed at the end.
//
// The default of 100000 services gives about one million queued references
// in about 100 MB of XML. Measured: building the index, Resolve with 1, 2,
// 4 and 7 workers (median of 5 repetitions each; counters refs_per_s and
// unresolved, cpu_ms of all threads, and same_misses = 1 when the unresolved
// list equals that of one worker), and the whole Build for N/2 and N services (its time should
// about double). Each benchmark reports the process's peak RSS so far.
// Environment: QUARVEL_ODX_BENCH_SERVICES overrides N.
//
// Also: listing the names of a PDX archive of 20,001 entries as the program
// does after opening it (the count, then every name by its index).
#include <benchmark/benchmark.h>

#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxRefIndex.h"
#include "xml/NanoXML.h"

#include <sys/resource.h>
#include <zip.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeed = 20240611;
constexpr int kEcuVariants = 4;
constexpr int kLocalDops = 50;
constexpr int kLibraryDops = 1000;
constexpr int kFunctClasses = 20;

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

// Writes the documents of a set with the seeded generator.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    // The main document: container, base variant, ECU variants.
    std::string MainDocument(int services)
    {
        std::string out;
        out.reserve(static_cast<size_t>(services) * 1100 + 4096);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"2.2.0\">\n"
               "<DIAG-LAYER-CONTAINER ID=\"DLC.bench\"><SHORT-NAME>bench</SHORT-NAME>\n<BASE-VARIANTS>\n";
        const int baseServices = services / 10;
        Layer(out, "BASE-VARIANT", "BV", 0, baseServices);
        out += "</BASE-VARIANTS>\n<ECU-VARIANTS>\n";
        const int perVariant = (services - baseServices) / kEcuVariants;
        for (int k = 0; k < kEcuVariants; ++k) {
            const int first = baseServices + k * perVariant;
            const int last = k + 1 == kEcuVariants ? services : first + perVariant;
            Layer(out, "ECU-VARIANT", "EV" + std::to_string(k), first, last);
        }
        out += "</ECU-VARIANTS>\n</DIAG-LAYER-CONTAINER>\n</ODX>\n";
        return out;
    }

    // The second document: shared data object properties.
    static std::string LibraryDocument()
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"2.2.0\">\n"
                          "<DIAG-LAYER-CONTAINER ID=\"DLC.lib\"><SHORT-NAME>libc</SHORT-NAME><ECU-SHARED-DATAS>"
                          "<ECU-SHARED-DATA ID=\"LIB\"><SHORT-NAME>LIB</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>"
                          "<DATA-OBJECT-PROPS>\n";
        for (int j = 0; j < kLibraryDops; ++j) {
            out += Dop("LIB.DOP." + std::to_string(j), "lib_dop_" + std::to_string(j));
        }
        out += "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC></ECU-SHARED-DATA></ECU-SHARED-DATAS>"
               "</DIAG-LAYER-CONTAINER>\n</ODX>\n";
        return out;
    }

private:
    static std::string Dop(const std::string& id, const std::string& name)
    {
        return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + name +
               "</SHORT-NAME><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>"
               "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\">"
               "<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></DATA-OBJECT-PROP>\n";
    }

    // An ID, or about once in a hundred references one that exists nowhere.
    std::string Target(const std::string& id)
    {
        return random_() % 100 == 0 ? "missing." + std::to_string(misses_++) : id;
    }

    int Pick(int count) { return static_cast<int>(random_() % static_cast<uint32_t>(count)); }

    void Params(std::string& out, const std::string& layer, int service)
    {
        out += "<PARAMS><PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid</SHORT-NAME>"
               "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>" + std::to_string(0x22 + service % 3) +
               "</CODED-VALUE></PARAM>";
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>shared</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
               "<DOP-REF ID-REF=\"" + Target("LIB.DOP." + std::to_string(Pick(kLibraryDops))) +
               "\" DOCREF=\"LIB\" DOCTYPE=\"LAYER\"/></PARAM>";
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>local</SHORT-NAME><BYTE-POSITION>2</BYTE-POSITION>"
               "<DOP-SNREF SHORT-NAME=\"" + Target(layer + "_dop_" + std::to_string(Pick(kLocalDops))) +
               "\"/></PARAM>";
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>own</SHORT-NAME><BYTE-POSITION>3</BYTE-POSITION>"
               "<DOP-REF ID-REF=\"" + Target(layer + ".DOP." + std::to_string(Pick(kLocalDops))) +
               "\"/></PARAM></PARAMS>";
    }

    void Layer(std::string& out, const std::string& tag, const std::string& layer, int first, int last)
    {
        out += "<" + tag + " ID=\"" + layer + "\"><SHORT-NAME>" + layer + "</SHORT-NAME>\n";
        const bool base = layer == "BV";
        if (base) {
            out += "<FUNCT-CLASSS>";
            for (int c = 0; c < kFunctClasses; ++c) {
                out += "<FUNCT-CLASS ID=\"FC." + std::to_string(c) + "\"><SHORT-NAME>fc_" + std::to_string(c) +
                       "</SHORT-NAME><LONG-NAME>Class " + std::to_string(c) + "</LONG-NAME></FUNCT-CLASS>";
            }
            out += "</FUNCT-CLASSS>\n";
        }
        out += "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>\n";
        for (int j = 0; j < kLocalDops; ++j) {
            out += Dop(layer + ".DOP." + std::to_string(j), layer + "_dop_" + std::to_string(j));
        }
        if (base) {
            out += "<DATA-OBJECT-PROP ID=\"BV.DOP.session\"><SHORT-NAME>session</SHORT-NAME><COMPU-METHOD>"
                   "<CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                   "<LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>1</UPPER-LIMIT><COMPU-CONST><VT>default</VT>"
                   "</COMPU-CONST></COMPU-SCALE><COMPU-SCALE><LOWER-LIMIT>3</LOWER-LIMIT><UPPER-LIMIT>3"
                   "</UPPER-LIMIT><COMPU-CONST><VT>extended</VT></COMPU-CONST></COMPU-SCALE></COMPU-SCALES>"
                   "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD></DATA-OBJECT-PROP>\n";
        }
        out += "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC>\n<DIAG-COMMS>\n";
        if (base) {
            out += "<DIAG-SERVICE ID=\"BV.S.session\"><SHORT-NAME>extended_session</SHORT-NAME>"
                   "<REQUEST-REF ID-REF=\"BV.RQ.session\"/></DIAG-SERVICE>\n";
        }
        for (int i = first; i < last; ++i) {
            const std::string n = std::to_string(i);
            out += "<DIAG-SERVICE ID=\"" + layer + ".S." + n + "\" SEMANTIC=\"DATA\"><SHORT-NAME>svc_" + n +
                   "</SHORT-NAME><LONG-NAME>Service " + n + "</LONG-NAME><FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"" +
                   Target("FC." + std::to_string(Pick(kFunctClasses))) + "\" DOCREF=\"BV\"/></FUNCT-CLASS-REFS>";
            if (i % 10 == 0) {
                out += "<RELATED-DIAG-COMM-REFS><RELATED-DIAG-COMM-REF ID-REF=\"" + Target("BV.S.session") +
                       "\" DOCREF=\"BV\"><RELATION-TYPE>SESSION</RELATION-TYPE></RELATED-DIAG-COMM-REF>"
                       "</RELATED-DIAG-COMM-REFS>";
            }
            out += "<REQUEST-REF ID-REF=\"" + Target(layer + ".RQ." + n) + "\"/><POS-RESPONSE-REFS>"
                   "<POS-RESPONSE-REF ID-REF=\"" + Target(layer + ".PR." + n) + "\"/></POS-RESPONSE-REFS>"
                   "<NEG-RESPONSE-REFS><NEG-RESPONSE-REF ID-REF=\"" + Target(layer + ".NR") +
                   "\"/></NEG-RESPONSE-REFS></DIAG-SERVICE>\n";
        }
        out += "</DIAG-COMMS>\n<REQUESTS>\n";
        if (base) {
            out += "<REQUEST ID=\"BV.RQ.session\"><SHORT-NAME>rq_session</SHORT-NAME><PARAMS>"
                   "<PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid</SHORT-NAME>"
                   "<CODED-VALUE>16</CODED-VALUE></PARAM><PARAM xsi:type=\"PHYS-CONST\" SEMANTIC=\"SUBFUNCTION\">"
                   "<SHORT-NAME>session</SHORT-NAME><PHYS-CONSTANT-VALUE>extended</PHYS-CONSTANT-VALUE>"
                   "<DOP-REF ID-REF=\"BV.DOP.session\"/></PARAM></PARAMS></REQUEST>\n";
        }
        for (int i = first; i < last; ++i) {
            const std::string n = std::to_string(i);
            out += "<REQUEST ID=\"" + layer + ".RQ." + n + "\"><SHORT-NAME>rq_" + n + "</SHORT-NAME>";
            Params(out, layer, i);
            out += "</REQUEST>\n";
        }
        out += "</REQUESTS>\n<POS-RESPONSES>\n";
        for (int i = first; i < last; ++i) {
            const std::string n = std::to_string(i);
            out += "<POS-RESPONSE ID=\"" + layer + ".PR." + n + "\"><SHORT-NAME>pr_" + n + "</SHORT-NAME>";
            Params(out, layer, i);
            out += "</POS-RESPONSE>\n";
        }
        out += "</POS-RESPONSES>\n<NEG-RESPONSES><NEG-RESPONSE ID=\"" + layer +
               ".NR\"><SHORT-NAME>nr</SHORT-NAME><PARAMS><PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>sid"
               "</SHORT-NAME><CODED-VALUE>127</CODED-VALUE></PARAM></PARAMS></NEG-RESPONSE></NEG-RESPONSES>\n";
        if (!base) {
            out += "<PARENT-REFS><PARENT-REF ID-REF=\"BV\" DOCREF=\"BV\" DOCTYPE=\"LAYER\" "
                   "xsi:type=\"BASE-VARIANT-REF\"><NOT-INHERITED-DIAG-COMMS><NOT-INHERITED-DIAG-COMM>"
                   "<DIAG-COMM-SNREF SHORT-NAME=\"svc_0\"/></NOT-INHERITED-DIAG-COMM></NOT-INHERITED-DIAG-COMMS>"
                   "</PARENT-REF></PARENT-REFS>\n";
        }
        out += "</" + tag + ">\n";
    }

    std::mt19937 random_;
    int misses_ = 0;
};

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
        std::filesystem::create_directories(set.folder);
        Generator generator(kSeed);
        const std::string texts[] = {generator.MainDocument(services), Generator::LibraryDocument()};
        for (size_t i = 0; i < std::size(texts); ++i) {
            const std::string path = (set.folder / (i == 0 ? "main.odx-d" : "lib.odx-d")).string();
            std::ofstream(path, std::ios::binary) << texts[i];
            set.files.push_back(path);
            set.bytes += texts[i].size();
        }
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
