// The CANdela load (parse, build and layouts) on the benchmarks' own
// description of about 1.35 MB (350 data identifiers, CandelaDocumentGenerator.h;
// QUARVEL_CANDELA_BENCH_IDENTIFIERS sets the number), and a document of a few
// dozen elements whose structure types double at each of 20 levels, loaded
// and saved whole: the reader's object bound ends it. Counters: bytes per
// second, the model objects made, and the size of the saved document.
// The generated files are written to a temporary folder and removed at the end.
//
//   bench_candela                      the benchmarks
//   bench_candela --generate N FILE    writes the description of N identifiers
//   bench_candela --load-once FILE     one load with build, for callgrind
//     (valgrind --tool=callgrind with
//      --toggle-collect='CDiagnoseLib::LoadCandelaFile(char const*, bool)')
#include <benchmark/benchmark.h>

#include "CandelaDocumentGenerator.h"
#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CFunctionalClass.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

int Identifiers()
{
    const char* text = std::getenv("QUARVEL_CANDELA_BENCH_IDENTIFIERS");
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : 350;
}

std::filesystem::path BenchFolder()
{
    return std::filesystem::temp_directory_path() / "quarvel_bench_candela";
}

// Writes text to name in the bench folder; returns the path.
std::string WriteBenchFile(const std::string& name, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(BenchFolder(), error);
    const std::string path = (BenchFolder() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const std::string& GeneratedFile()
{
    static const std::string path =
        WriteBenchFile("generated.cdd", benchgen::CandelaDocumentGenerator(Identifiers()).Document());
    return path;
}

const std::string& WideFile()
{
    static const std::string path = WriteBenchFile("wide.cdd", benchgen::CandelaWideExpansion(20));
    return path;
}

size_t CountParams(const CParam::ParamList& params)
{
    size_t count = 0;
    for (const auto& param : params) {
        count += 1 + CountParams(param->GetChildren()) + CountParams(param->GetCases()) + param->GetVTab().size();
    }
    return count;
}

// Classes, services, requests and responses, parameters and value-table entries.
size_t CountObjects(const CDiagnoseLib& library)
{
    size_t count = 0;
    for (const auto& ecu : library.GetEcus()) {
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            ++count;
            for (const auto& service : functionalClass->GetServices()) {
                ++count;
                service->ForEachFunction(
                    [&count](CUDSFunction& function) { count += 1 + CountParams(function.GetParams()); });
            }
        }
    }
    return count;
}

void BM_CandelaLoad(benchmark::State& state)
{
    const std::string& path = GeneratedFile();
    const auto bytes = std::filesystem::file_size(path);
    size_t objects = 0;
    for (auto _ : state) {
        CDiagnoseLib library;
        if (!library.LoadCandelaFile(path.c_str(), true)) {
            state.SkipWithError("the generated description did not load");
            return;
        }
        objects = CountObjects(library);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_CandelaLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CandelaWideExpansionLoadAndSave(benchmark::State& state)
{
    const std::string& path = WideFile();
    const std::string saved = (BenchFolder() / "wide.xml").string();
    size_t objects = 0;
    for (auto _ : state) {
        CDiagnoseLib library;
        library.LoadCandelaFile(path.c_str(), true);
        library.SaveAll(saved.c_str());
        objects = CountObjects(library);
    }
    std::error_code error;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, error));
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["saved_bytes"] = static_cast<double>(std::filesystem::file_size(saved, error));
}
BENCHMARK(BM_CandelaWideExpansionLoadAndSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int LoadOnce(const char* path)
{
    CDiagnoseLib library;
    const bool loaded = library.LoadCandelaFile(path, true);
    std::printf("%s: %s, %zu objects\n", path, loaded ? "loaded" : "not loaded", CountObjects(library));
    return loaded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) {
        std::ofstream out(argv[3], std::ios::binary);
        out << benchgen::CandelaDocumentGenerator(std::atoi(argv[2])).Document();
        return out ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) {
        return LoadOnce(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(BenchFolder(), error);
    return 0;
}
