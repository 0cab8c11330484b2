// Export speed of the .sdf writer on generated DBC files of 11 000 and
// 22 000 messages (seed 2; about 21 and 42 MB). The inputs are generated into
// the temporary folder at the first run and never committed.
//
//   bench_sdf [RUNS]   RUNS exports of each file (default 5); prints the
//                      median wall and CPU time of WriteFile, the ratios of
//                      the large file's times to the small one's, the size of the
//                      written file and the peak resident memory while
//                      exporting (the loaded model included).
#include "SdfWriter.h"

#include "dbc/NetConfigDbcFile.h"
#include "quarvel/INetDataBase.h"

#include "BenchInputs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CanNetwork final : public INetDataBase {
public:
    explicit CanNetwork(INetConfigDbcFile* dbc) : dbc_(dbc) {}
    void Clear() override {}
    const char* GetName() const override { return "bench"; }
    NetProtocol GetProtocol() const override { return NetProtocol::Can; }
    bool IsFromArxml() const override { return false; }
    bool IsNotFromArxml() const override { return true; }
    bool Save(const char*) override { return false; }
    INetConfigLdfFile* GetLdfFile() override { return nullptr; }
    INetConfigDbcFile* GetDbcFile() override { return dbc_; }
    size_t GetEcuCount() const override { return 0; }
    INetEcu* GetEcu(size_t) const override { return nullptr; }
    INetEcu* FindEcuByName(const char*) const override { return nullptr; }
    size_t GetMessageCount() const override { return 0; }
    INetMessage* FindMessageByName(const char*) const override { return nullptr; }
    INetMessage* FindMessageById(uint64_t) const override { return nullptr; }
    INetMessage* GetMessage(size_t) const override { return nullptr; }
    size_t GetSignalCount() const override { return 0; }
    INetSignal* FindSignalByName(const char*) const override { return nullptr; }
    INetSignal* GetSignal(size_t) const override { return nullptr; }
    size_t GetPropertyCount() const override { return 0; }
    INetAttribute* FindPropertyByName(const char*) const override { return nullptr; }
    INetAttribute* GetProperty(size_t) const override { return nullptr; }
    size_t GetAttributeCount() const override { return 0; }
    INetAttribute* FindAttributeByName(const char*) const override { return nullptr; }
    INetAttribute* GetAttribute(size_t) const override { return nullptr; }

private:
    INetConfigDbcFile* dbc_;
};

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Result {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    uintmax_t bytes = 0;
    long peakKilobytes = 0;
    size_t logLines = 0;
};

bool Measure(int messages, int runs, Result* result)
{
    const std::string input = bench::GeneratedDbcFile(messages, 2);
    if (input.empty()) {
        std::fprintf(stderr, "cannot generate the input (python3 and gen_dbc.py are needed)\n");
        return false;
    }
    NetConfigDbcFile dbc;
    if (!dbc.Load(input.c_str())) {
        std::fprintf(stderr, "%s does not load\n", input.c_str());
        return false;
    }
    CanNetwork network(&dbc);
    const std::string output = (fs::temp_directory_path() / "quarvel_bench.sdf").string();
    std::vector<double> times;
    std::vector<double> cpuTimes;
    bench::ResetPeakResident();
    const long before = bench::PeakResidentKilobytes();
    for (int run = 0; run < runs; ++run) {
        SdfWriter writer;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        writer.WriteFile(output, {&network});
        cpuTimes.push_back(CpuSeconds() - cpuStart);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        result->logLines = writer.GetLogLines().size();
    }
    result->peakKilobytes = bench::PeakResidentKilobytes();
    std::sort(times.begin(), times.end());
    result->seconds = times[times.size() / 2];
    std::sort(cpuTimes.begin(), cpuTimes.end());
    result->cpuSeconds = cpuTimes[cpuTimes.size() / 2];
    result->bytes = fs::file_size(output);
    std::printf("%6d messages, %zu signals: export %.3f s wall, %.3f s CPU (medians of %d), file %ju bytes, peak RSS %ld kB "
                "(%ld kB before), %zu log lines\n",
                messages, dbc.GetSignalsCount(), result->seconds, result->cpuSeconds, runs, result->bytes, result->peakKilobytes, before,
                result->logLines);
    fs::remove(output);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Result small;
    Result large;
    if (!Measure(11000, runs, &small) || !Measure(22000, runs, &large)) {
        return 1;
    }
    std::printf("ratio 22000 / 11000: %.2f wall, %.2f CPU\n", large.seconds / small.seconds,
                large.cpuSeconds / small.cpuSeconds);
    return 0;
}
