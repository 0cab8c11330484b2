// Line reading speed of TextFile on a generated DBC-like file, with CR LF
// line ends and with CR alone.
#include "util/LineReader.h"
#include "util/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// About 64 MB of signal lines ending in lineEnd, written once per run and
// removed at exit.
class GeneratedFile {
public:
    explicit GeneratedFile(const std::string& lineEnd)
    {
        // The process id keeps runs going on at the same time apart, and "-cr" keeps the two files
        // of one process apart, since both can exist until exit.
        path_ = (fs::temp_directory_path() / ("quarvel-bench-textfile-" + std::to_string(getpid()) +
                                              (lineEnd == "\r" ? "-cr" : "") + ".dbc"))
                    .string();
        FILE* file = std::fopen(path_.c_str(), "wb");
        // size_ stays 0 here, while path_ already holds the name, so the destructor still has a
        // path to remove.
        if (file == nullptr) {
            return;
        }
        // The size is tested only between messages, so the last block is written whole and the
        // file ends less than one block past 64 MiB (67,108,864 bytes).
        for (int message = 0; size_ < (64u << 20); ++message) {
            std::string block = "BO_ " + std::to_string(100 + message) + " Message_" + std::to_string(message) +
                ": 8 Node_A" + lineEnd;
            // Eight signals of 8 bits fill the 8-byte message without overlap: signal 3 gives
            // "24|8@1+", and signal 7 starts at bit 56 and ends at bit 63.
            for (int signal = 0; signal < 8; ++signal) {
                block += " SG_ Signal_" + std::to_string(message) + "_" + std::to_string(signal) + " : " +
                    std::to_string(signal * 8) + "|8@1+ (0.5,-40) [-40|87.5] \"degC\" Node_B,Node_C" + lineEnd;
            }
            // With this blank line each message takes ten lines: one BO_, eight SG_ and the empty
            // one.
            block += lineEnd;
            std::fwrite(block.data(), 1, block.size(), file);
            size_ += block.size();
        }
        std::fclose(file);
    }
    ~GeneratedFile() { std::remove(path_.c_str()); }

    const std::string& Path() const { return path_; }
    size_t Size() const { return size_; }

private:
    std::string path_;
    size_t size_ = 0;
};

const GeneratedFile& Input()
{
    // Written on the first call and removed when statics are destroyed at normal exit, so all
    // users share one file.
    static GeneratedFile file("\r\n");
    return file;
}

// The same lines ending in CR alone.
const GeneratedFile& CrInput()
{
    static GeneratedFile file("\r");
    return file;
}

// Reads the whole generated file once per iteration with a new Reader:
// open(reader) opens it, readAll(reader) reads it and returns a count that is
// kept from being optimised away.
template <typename Reader, typename Open, typename ReadAll>
void ReadWholeFile(benchmark::State& state, Open open, ReadAll readAll)
{
    // Creates the file before the timed loop starts; otherwise the first iteration would include
    // writing it.
    Input();
    for (auto _ : state) {
        Reader reader;
        if (!open(reader)) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        benchmark::DoNotOptimize(readAll(reader));
    }
    // Counts file bytes, line ends included, whatever readAll returns, so the rates of different
    // readers can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input().Size()));
}

bool OpenTextFile(TextFile& file)
{
    return file.Open(Input().Path(), false);
}

void BM_ReadLine(benchmark::State& state)
{
    const bool trim = state.range(0) != 0;
    ReadWholeFile<TextFile>(state, OpenTextFile, [trim](TextFile& file) {
        std::string line;
        size_t lines = 0;
        while (file.ReadLine(line, trim)) {
            ++lines;
        }
        return lines;
    });
}
BENCHMARK(BM_ReadLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadLineView(benchmark::State& state)
{
    ReadWholeFile<TextFile>(state, OpenTextFile, [](TextFile& file) {
        std::string_view line;
        size_t bytes = 0;
        while (file.ReadLineView(line, true)) {
            // Adds up lengths only; the characters of the line are not touched here.
            bytes += line.size();
        }
        return bytes;
    });
}
BENCHMARK(BM_ReadLineView)->Unit(benchmark::kMillisecond);

// Has its own loop because ReadWholeFile is tied to Input() and keeps no line count for a counter.
void BM_ReadLineViewCrOnly(benchmark::State& state)
{
    CrInput();
    size_t lines = 0;
    for (auto _ : state) {
        TextFile file;
        if (!file.Open(CrInput().Path(), false)) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        std::string_view line;
        // Reset for each pass, so that the counter below shows the lines of one pass and not a sum
        // that grows with the iterations.
        lines = 0;
        while (file.ReadLineView(line, true)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CrInput().Size()));
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadLineViewCrOnly)->Unit(benchmark::kMillisecond);

void BM_LineReader(benchmark::State& state)
{
    // Reads the same CR LF input as the TextFile benchmarks.
    ReadWholeFile<LineReader>(
        state, [](LineReader& reader) { return reader.Open(Input().Path()); },
        [](LineReader& reader) {
            std::string line;
            LineReader::Parts parts;
            size_t lines = 0;
            while (reader.ReadLine(line, parts, true, true)) {
                ++lines;
            }
            return lines;
        });
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
