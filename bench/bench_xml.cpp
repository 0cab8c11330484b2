// XML parse and write throughput of NanoXML, with pugixml as the reference
// when it is installed, on a large generated AUTOSAR-like file.
//
//   bench_xml                         Google Benchmark run; prints MB/s of each
//                                     benchmark and the NanoXML/pugixml ratios
//   bench_xml --parse-once FILE       one NanoXML LoadFile of FILE (for
//                                     valgrind --tool=callgrind or /usr/bin/time -v)
//   bench_xml --pugixml-once FILE     the same with pugixml
//   bench_xml --write-once FILE       NanoXML LoadFile, then SaveFile to FILE.written.xml
//
// The input is QUARVEL_BENCH_XML_FILE when set; otherwise
// /tmp/quarvel_bench_<MB>mb.arxml, generated once by gen_arxml.py with
// QUARVEL_BENCH_XML_MB megabytes (default 100). Generated files are never
// part of the source tree.
#include "xml/NanoXML.h"

#include <benchmark/benchmark.h>

#ifdef QUARVEL_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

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

// Times loading the input into a new Document with load(document, path);
// freeing the document is not timed.
template <typename Document, typename Load>
void TimeLoad(benchmark::State& state, Load load)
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
        state.PauseTiming();
        document.reset();
        NanoXML::TakeLog();
        state.ResumeTiming();
    }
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

void BM_NanoXmlLoadFile(benchmark::State& state)
{
    TimeLoad<NanoXML>(state, NanoXmlLoad);
}

void BM_NanoXmlSaveFile(benchmark::State& state)
{
    TimeSave<NanoXML>(state, "/tmp/quarvel_bench_xml_written.xml", NanoXmlLoad,
                      [](const NanoXML& root, const std::string& out) { return root.SaveFile(out.c_str()); });
}

#ifdef QUARVEL_HAVE_PUGIXML
bool PugixmlLoad(pugi::xml_document& document, const std::string& path)
{
    return static_cast<bool>(document.load_file(path.c_str()));
}

void BM_PugixmlLoadFile(benchmark::State& state)
{
    TimeLoad<pugi::xml_document>(state, PugixmlLoad);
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

int RunOnce(const char* mode, const char* path)
{
    if (std::strcmp(mode, "--parse-once") == 0) {
        NanoXML root;
        bool loaded = root.LoadFile(path);
        std::printf("NanoXML: %s, %zu elements below the root\n", loaded ? "loaded" : "failed",
                    root.CountDescendants());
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
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_file(path);
        std::printf("pugixml: %s\n", result.description());
        return result ? 0 : 1;
    }
#endif
    std::fprintf(stderr, "unknown mode %s\n", mode);
    return 2;
}

}  // namespace

BENCHMARK(BM_NanoXmlLoadFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NanoXmlSaveFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#ifdef QUARVEL_HAVE_PUGIXML
BENCHMARK(BM_PugixmlLoadFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PugixmlSaveFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

int main(int argc, char** argv)
{
    if (argc == 3 && std::strncmp(argv[1], "--", 2) == 0 && std::strstr(argv[1], "-once"))
        return RunOnce(argv[1], argv[2]);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double nanoParse = reporter.Rate("BM_NanoXmlLoadFile");
    double nanoWrite = reporter.Rate("BM_NanoXmlSaveFile");
    std::printf("input: %s (%.1f MB)\n", InputPath().c_str(), static_cast<double>(FileSize(InputPath())) / 1e6);
    std::printf("NanoXML parse %.1f MB/s, write %.1f MB/s\n", nanoParse, nanoWrite);
#ifdef QUARVEL_HAVE_PUGIXML
    double pugiParse = reporter.Rate("BM_PugixmlLoadFile");
    double pugiWrite = reporter.Rate("BM_PugixmlSaveFile");
    std::printf("pugixml parse %.1f MB/s, write %.1f MB/s\n", pugiParse, pugiWrite);
    if (nanoParse > 0 && nanoWrite > 0)
        std::printf("NanoXML/pugixml throughput ratio: parse %.2f, write %.2f\n", nanoParse / pugiParse,
                    nanoWrite / pugiWrite);
#endif
    benchmark::Shutdown();
    return 0;
}
