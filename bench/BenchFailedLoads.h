// Repeated failed loads into one network configuration, as a user who opens
// a broken file again and again before the right one: what the configuration
// holds after them, and whether a valid file still loads. Run it under
// /usr/bin/time -v for the process's peak.
#pragma once

#include "BenchInputs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Quarvel.h"
#include "quarvel/INetConfig.h"

namespace bench {

using NetLoad = NetLoadResult (INetConfig::*)(const char*);

inline bool NetLoadSucceeded(NetLoadResult result)
{
    return result == NetLoadResult::Ok || result == NetLoadResult::OkWithUnresolvedReferences;
}

// The first line of a log text, at most 200 bytes of it.
inline std::string FirstLogLine(const char* log)
{
    const std::string text = log != nullptr ? log : "";
    return text.substr(0, std::min<size_t>(text.find_first_of("\r\n"), 200));
}

// Loads broken count times into one configuration of one root, then valid
// (when given) once more. Prints the result of the first failed load with
// its first log line; the kept files, the networks, the heap in use and the
// resident memory (now and at its peak) after the failed loads; then the
// valid load's result and log line, and the process's peak RSS. Exit status
// 0 when every broken load failed and the valid one (when given) loaded.
inline int RunFailedLoads(NetLoad load, size_t (INetConfig::*countFiles)() const, long count, const char* broken,
                          const char* valid)
{
    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    long failed = 0;
    for (long i = 0; i < count; ++i) {
        const NetLoadResult result = (config->*load)(broken);
        if (!NetLoadSucceeded(result)) {
            ++failed;
        }
        if (i == 0) {
            std::printf("first load: result %d, log: %s\n", static_cast<int>(result),
                        FirstLogLine(config->GetLog()).c_str());
        }
    }
    std::printf("%ld loads, %ld failed: %zu files kept, %zu networks, heap in use %.1f MB, RSS now kB %ld, "
                "peak RSS kB %ld\n",
                count, failed, (config->*countFiles)(), config->GetDataBaseCount(),
                HeapInUseMegabytes(), ResidentKilobytes(), PeakResidentKilobytes());
    bool validLoaded = true;
    if (valid != nullptr) {
        const NetLoadResult result = (config->*load)(valid);
        validLoaded = NetLoadSucceeded(result);
        std::printf("valid load: result %d, %zu networks, log: %s\n", static_cast<int>(result),
                    config->GetDataBaseCount(), FirstLogLine(config->GetLog()).c_str());
    }
    std::printf("peak RSS kB %ld\n", PeakResidentKilobytes());
    return failed == count && validLoaded ? 0 : 1;
}

// Loads a broken DBC file and a good one count times each into one
// configuration of one root, alternately (the file objects of every load
// are kept), then times one SaveWorkspace of it to folder/saved.xzel, which
// names the failed loads that no later good load of the same file stands for.
// Prints the kept files, the networks and the seconds of the save. Exit
// status 0 when the save succeeded.
inline int RunSaveWithLoads(long count, const std::string& folder)
{
    const std::string broken = folder + "/broken.dbc";
    const std::string good = folder + "/good.dbc";
    const std::string saved = folder + "/saved.xzel";
    {
        FILE* file = std::fopen(broken.c_str(), "wb");
        if (file == nullptr) {
            return 1;
        }
        std::fputs("BO_ x\n", file);
        std::fclose(file);
        file = std::fopen(good.c_str(), "wb");
        if (file == nullptr) {
            return 1;
        }
        std::fputs("VERSION \"\"\nBU_: A B\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" B\n", file);
        std::fclose(file);
    }
    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    for (long i = 0; i < count; ++i) {
        config->LoadDbc(broken.c_str());
        config->LoadDbc(good.c_str());
    }
    const auto start = std::chrono::steady_clock::now();
    const bool done = root.SaveWorkspace(saved.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = root.GetLog();
    size_t lines = 0;
    for (const char c : log) {
        lines += c == '\n' ? 1 : 0;
    }
    std::printf("%ld failed and %ld good loads: %zu files kept, %zu networks; SaveWorkspace %s in %.3f s, %zu lines\n",
                count, count, config->GetDbcFileCount(), config->GetDataBaseCount(), done ? "done" : "failed", seconds,
                lines);
    std::remove(broken.c_str());
    std::remove(good.c_str());
    std::remove(saved.c_str());
    return done ? 0 : 1;
}

} // namespace bench
