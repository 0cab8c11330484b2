// Encoding every request and positive response of a diagnostic model through
// the library's EncodeFunction, as a host that sends each message of a file
// does: the generated set of 3,000 services (bench_odx's set, its ECU
// variants holding the services they inherit), and a CANdela (.cdd), PDX
// (.pdx) or ODX file, or a folder of ODX files, given by path. Nearly all of
// these messages hold no counted field; what counted fields need should cost
// them nothing.
//
//   bench_diag_encode_all               the benchmarks: BM_EncodeOdxSet, and
//                                       BM_EncodeFile on the file named by
//                                       QUARVEL_DIAG_ENCODE_FILE (skipped
//                                       when it is unset)
//   bench_diag_encode_all --once SOURCE [PASSES]
//                                       loads SOURCE (odx-set for the
//                                       generated set, or the path of a file
//                                       or of a folder of ODX files),
//                                       encodes each message PASSES times
//                                       (default 1) and prints the messages,
//                                       their bytes, the log's lines and a
//                                       digest of the bytes and the log
//
// Instructions per message: callgrind counts EncodeAll alone with
//   valgrind --tool=callgrind --toggle-collect='*EncodeAll*'
//            bench_diag_encode_all --once SOURCE
// and its total over the printed encodes is the figure; the digest shows
// that two builds sent the same bytes and logged the same lines.
#include <benchmark/benchmark.h>

#include "OdxSetGenerator.h"

#include "diag/CDiagnoseLib.h"
#include "diag/DiagLimits.h"
#include "xml/NanoXML.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSetServices = 3000;
constexpr const char* kSetSource = "odx-set";

// A loaded model and its messages, requests and positive responses in the
// order of the ECUs, their classes and services.
struct Model {
    std::unique_ptr<CDiagnoseLib> library = std::make_unique<CDiagnoseLib>();
    std::vector<IUDSFunction*> messages;
    bool loaded = false;
};

std::filesystem::path SetFolder()
{
    return std::filesystem::temp_directory_path() /
           ("quarvel_bench_encode_all_" + std::to_string(::getpid()) + "_" + std::to_string(kSetServices));
}

// Loads the generated set, written to a temporary folder and removed again.
bool LoadSet(CDiagnoseLib& library)
{
    const std::filesystem::path folder = SetFolder();
    if (benchgen::WriteOdxSet(kSetServices, folder) == 0) {
        return false;
    }
    // lib.odx-d first: the data objects it holds are referred to by the other.
    const bool loaded = library.LoadOdxFile((folder / "lib.odx-d").string().c_str(), false) &&
                        library.LoadOdxFile((folder / "main.odx-d").string().c_str(), true);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return loaded;
}

// The ODX files of a folder in name order, the last one with build.
bool LoadOdxFolder(CDiagnoseLib& library, const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension().string().rfind(".odx", 0) == 0) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    bool loaded = !files.empty();
    for (size_t i = 0; i < files.size(); ++i) {
        loaded = library.LoadOdxFile(files[i].c_str(), i + 1 == files.size()) && loaded;
    }
    return loaded;
}

bool LoadFile(CDiagnoseLib& library, const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return LoadOdxFolder(library, path);
    }
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".cdd") {
        return library.LoadCandelaFile(path.c_str(), true);
    }
    if (extension == ".pdx") {
        return library.LoadPdxFile(path.c_str(), true, nullptr, 0);
    }
    return library.LoadOdxFile(path.c_str(), true);
}

Model Load(const std::string& source)
{
    Model model;
    model.loaded = source == kSetSource ? LoadSet(*model.library) : LoadFile(*model.library, source);
    NanoXML::TakeLog();
    for (size_t e = 0; e < model.library->GetEcuCount(); ++e) {
        const IECU* ecu = model.library->GetEcu(e);
        for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
            const IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
            for (size_t s = 0; s < functionalClass->GetServiceCount(); ++s) {
                const IUDSService* service = functionalClass->GetService(s);
                for (size_t i = 0; i < service->GetRequestCount(); ++i) {
                    model.messages.push_back(service->GetRequest(i));
                }
                for (size_t i = 0; i < service->GetPositiveResponseCount(); ++i) {
                    model.messages.push_back(service->GetPositiveResponse(i));
                }
            }
        }
    }
    return model;
}

// 64-bit FNV-1a, continued from hash.
uint64_t Digest(uint64_t hash, const unsigned char* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3u;
    }
    return hash;
}

constexpr uint64_t kDigestStart = 0xcbf29ce484222325u;

struct Encoded {
    uint64_t bytes = 0;
    uint64_t digest = kDigestStart;
};

// Encodes every message once into buffer; the bytes sent and their digest,
// each message's length taken in too. Kept out of line, so that callgrind
// can count it alone.
__attribute__((noinline)) Encoded EncodeAll(CDiagnoseLib& library, const std::vector<IUDSFunction*>& messages,
                                            std::vector<unsigned char>& buffer)
{
    Encoded encoded;
    for (IUDSFunction* message : messages) {
        const size_t length = library.EncodeFunction(message, buffer.data(), buffer.size());
        const uint64_t length64 = length;
        encoded.digest = Digest(encoded.digest, reinterpret_cast<const unsigned char*>(&length64), sizeof length64);
        encoded.digest = Digest(encoded.digest, buffer.data(), std::min(length, buffer.size()));
        encoded.bytes += length;
    }
    return encoded;
}

void EncodeModel(benchmark::State& state, const std::string& source)
{
    const Model model = Load(source);
    if (!model.loaded || model.messages.empty()) {
        state.SkipWithError(("no message loaded from " + source).c_str());
        return;
    }
    std::vector<unsigned char> buffer(diag_limits::MaxEncodedMessageBytes);
    uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = EncodeAll(*model.library, model.messages, buffer).bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(model.messages.size()));
    state.counters["messages"] = static_cast<double>(model.messages.size());
    state.counters["bytes_per_pass"] = static_cast<double>(bytes);
}

void BM_EncodeOdxSet(benchmark::State& state)
{
    EncodeModel(state, kSetSource);
}
BENCHMARK(BM_EncodeOdxSet)->Unit(benchmark::kMillisecond);

void BM_EncodeFile(benchmark::State& state)
{
    const char* path = std::getenv("QUARVEL_DIAG_ENCODE_FILE");
    if (path == nullptr || *path == '\0') {
        state.SkipWithError("QUARVEL_DIAG_ENCODE_FILE names no file");
        return;
    }
    EncodeModel(state, path);
}
BENCHMARK(BM_EncodeFile)->Unit(benchmark::kMillisecond);

int EncodeOnce(const std::string& source, int passes)
{
    const Model model = Load(source);
    if (!model.loaded || model.messages.empty()) {
        std::fprintf(stderr, "no message loaded from %s\n", source.c_str());
        return 1;
    }
    std::vector<unsigned char> buffer(diag_limits::MaxEncodedMessageBytes);
    const size_t logBefore = std::strlen(model.library->GetLog());
    Encoded first;
    for (int pass = 0; pass < passes; ++pass) {
        const Encoded encoded = EncodeAll(*model.library, model.messages, buffer);
        if (pass == 0) {
            first = encoded;
        }
    }
    const std::string log = std::string(model.library->GetLog()).substr(logBefore);
    const uint64_t digest = Digest(first.digest, reinterpret_cast<const unsigned char*>(log.data()), log.size());
    std::printf("messages %zu passes %d encodes %zu bytes %" PRIu64 " log_lines %zu digest %016" PRIx64 "\n",
                model.messages.size(), passes, model.messages.size() * static_cast<size_t>(passes), first.bytes,
                static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), digest);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--once") == 0) {
        return EncodeOnce(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
