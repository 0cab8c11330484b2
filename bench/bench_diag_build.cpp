// Builds of one diagnostic library again and again, as a host does that
// loads file after file with build set (each Build reads every document
// loaded so far): the log's size after the load and after the builds, which
// should not grow, and the cost of one Build.
//
//   bench_diag_build [--library SO] cdd FILE BUILDS
//   bench_diag_build [--library SO] odx FOLDER BUILDS
//
// cdd loads a CANdela file, odx every file of a folder (bench_odx
// --write-set N FOLDER writes one), both building; then BUILDS more Builds.
// --library binds the libQuarvel.so of another build (an older tree's, for
// a before and after) instead of this one. Under callgrind, only the later
// Builds are measured:
//   valgrind --tool=callgrind --instr-atstart=no bench_diag_build odx FOLDER 5
#include "diag/CDiagnoseLib.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IQuarvel.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The library of another build, bound for the program's life.
struct BoundRoot {
    void* handle = nullptr;
    IQuarvel* root = nullptr;
    DeleteQuarvelInstanceFunction destroy = nullptr;

    ~BoundRoot()
    {
        if (root != nullptr && destroy != nullptr) {
            destroy(root);
        }
    }
};

int Run(IDiagnoseLib& library, const char* kind, const char* path, int builds)
{
    if (std::strcmp(kind, "cdd") == 0) {
        library.LoadCandelaFile(path, true);
    } else {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            files.push_back(entry.path().string());
        }
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i < files.size(); ++i) {
            library.LoadOdxFile(files[i].c_str(), i + 1 == files.size());
        }
    }
    const size_t loaded = std::strlen(library.GetLog());
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < builds; ++i) {
        library.Build();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const size_t built = std::strlen(library.GetLog());
    std::printf("%zu ECUs; log after the load %zu bytes, after %d more Builds %zu bytes (+%zu)\n",
                library.GetEcuCount(), loaded, builds, built, built - loaded);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* other = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--library") == 0) {
        other = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc != 4 || (std::strcmp(argv[1], "cdd") != 0 && std::strcmp(argv[1], "odx") != 0)) {
        std::fprintf(stderr, "usage: bench_diag_build [--library SO] cdd FILE BUILDS | odx FOLDER BUILDS\n");
        return 2;
    }
    const int builds = std::max(0, std::atoi(argv[3]));
    if (other == nullptr) {
        CDiagnoseLib library;
        return Run(library, argv[1], argv[2], builds);
    }
    BoundRoot bound;
    bound.handle = dlopen(other, RTLD_NOW | RTLD_LOCAL);
    if (bound.handle == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const auto create = reinterpret_cast<CreateQuarvelInstanceFunction>(dlsym(bound.handle, "CreateQuarvelInstance"));
    bound.destroy = reinterpret_cast<DeleteQuarvelInstanceFunction>(dlsym(bound.handle, "DeleteQuarvelInstance"));
    bound.root = create != nullptr ? create() : nullptr;
    if (bound.root == nullptr) {
        std::fprintf(stderr, "%s: no root\n", other);
        return 2;
    }
    return Run(*bound.root->CreateDiagnoseLib(), argv[1], argv[2], builds);
}
