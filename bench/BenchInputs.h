// What the benchmark programs share: generated DBC inputs in the temporary
// folder (made at the first run, never committed) and the process's memory
// figures.
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace bench {

// The file gen_dbc.py makes for these arguments; empty when it cannot be made.
inline std::string GeneratedDbcFile(int messages, int seed)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path()
                          / ("quarvel_bench_dbc_" + std::to_string(messages) + "_" + std::to_string(seed) + ".dbc");
    std::error_code error;
    if (fs::exists(path, error) && fs::file_size(path, error) > 0) {
        return path.string();
    }
    const std::string command = "python3 \"" QUARVEL_BENCH_GENERATORS "/gen_dbc.py\" --messages "
                                + std::to_string(messages) + " --seed " + std::to_string(seed) + " -o \""
                                + path.string() + "\" 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    return path.string();
}

// The file gen_ldf.py makes for these arguments (slaves 0: the generator's
// default), its counts line ("frames=N signals=N nodes=N") kept beside it
// with the extension .txt; empty when it cannot be made.
inline std::string GeneratedLdfFile(int frames, int slaves, int seed)
{
    namespace fs = std::filesystem;
    const std::string stem = "quarvel_bench_ldf_" + std::to_string(frames) + "_" + std::to_string(slaves) + "_"
                             + std::to_string(seed);
    const fs::path path = fs::temp_directory_path() / (stem + ".ldf");
    const fs::path counts = fs::temp_directory_path() / (stem + ".txt");
    std::error_code error;
    if (fs::exists(path, error) && fs::file_size(path, error) > 0 && fs::exists(counts, error)) {
        return path.string();
    }
    std::string command = "python3 \"" QUARVEL_BENCH_GENERATORS "/gen_ldf.py\" --frames " + std::to_string(frames)
                          + " --seed " + std::to_string(seed);
    if (slaves > 0) {
        command += " --slaves " + std::to_string(slaves);
    }
    command += " -o \"" + path.string() + "\" 2>\"" + counts.string() + "\"";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    return path.string();
}

// A copy of the file beside it whose lines end in CR alone (LF and CR LF
// become CR), as files from old Mac tools have them; made when absent. Empty
// when it cannot be made.
inline std::string WithCrLineEnds(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path source(path);
    const fs::path copy = source.parent_path() / (source.stem().string() + "_cr" + source.extension().string());
    std::error_code error;
    if (fs::exists(copy, error) && fs::file_size(copy, error) > 0) {
        return copy.string();
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        converted += text[i] == '\n' ? '\r' : text[i];
    }
    if (text.empty()) {
        return std::string();
    }
    // Written aside and renamed when whole: a cut write is never taken up
    // as the copy by a later run.
    const fs::path partial = copy.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        out << converted;
        out.close();
        if (!out) {
            fs::remove(partial, error);
            return std::string();
        }
    }
    fs::rename(partial, copy, error);
    return error ? std::string() : copy.string();
}

// A memory figure of this process in kB from its status ("VmHWM:"), 0 when unknown.
inline long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name(field);
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0) {
            return std::strtol(line.c_str() + name.size(), nullptr, 10);
        }
    }
    return 0;
}

// Peak resident memory of this process in kB (VmHWM), 0 when unknown.
inline long PeakResidentKilobytes()
{
    return StatusKilobytes("VmHWM:");
}

// Resident memory of this process now in kB (VmRSS), 0 when unknown.
inline long ResidentKilobytes()
{
    return StatusKilobytes("VmRSS:");
}

// Megabytes of the heap in use now.
inline double HeapInUseMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / 1e6;
}

// Starts a new peak at the current resident size.
inline void ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

} // namespace bench
