// Large and hostile diagnostic loads as whole processes: the time and the
// peak RSS of one load each, median of QUARVEL_BENCH_RUNS cold runs (default
// 3). The inputs are generated at run time under /tmp and removed at the end.
//
//   bench_pdx                  every row below
//   bench_pdx ROW              one row: large-entry, four-entries or inheritance
//   bench_pdx --load KIND PATH one load in this process (pdx, pdx-build or
//                              odx-build); prints its seconds, result and peak
//                              RSS (what the rows run as child processes, and
//                              what /usr/bin/time -v can be pointed at)
//   bench_pdx --write ROW PATH writes the input of a row to PATH, so that
//                              another build's --load can read the same file
//
// Rows:
//   large-entry   a PDX archive of one 200 MiB ODX entry that is nearly all
//                 comments (its tree is small): the cost of taking the
//                 entry's bytes into memory
//   four-entries  a PDX archive of four 255 MB entries of small elements,
//                 each within the parser's own bound; loaded without build
//   inheritance   one ODX file of 2,000 ECU variants that each inherit the
//                 2,000 services of their base variant; loaded with build
#include "BenchFigures.h"
#include "BenchProcess.h"

#include "diag/CDiagnoseLib.h"
#include "xml/NanoXML.h"

#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Median;
using bench::SecondsSince;
using bench::Spawned;
using bench::SpawnAndWait;

std::filesystem::path BenchFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarvel_bench_pdx_" + std::to_string(::getpid()));
    return folder;
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One ODX document whose bytes are nearly all comments of 1 KiB each, so
// that its tree and the parser's window stay small.
std::string CommentEntry(size_t bytes)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"2.2.0\">\n";
    const std::string comment = "<!--" + std::string(1024 - 8, 'x') + "-->\n";
    const std::string tail = "</ODX>\n";
    std::string text;
    text.reserve(bytes + comment.size());
    text = head;
    while (text.size() + comment.size() + tail.size() <= bytes) {
        text += comment;
    }
    text += tail;
    return text;
}

// One ODX document of small elements with text, about four bytes of tree
// per byte of XML.
std::string ElementEntry(size_t bytes)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><SDGS>\n";
    const std::string item = "<SD>abcdefghijklmnopqrstuvwxyz0123456789</SD>\n";
    const std::string tail = "</SDGS></ODX>\n";
    std::string text;
    text.reserve(bytes + item.size());
    text = head;
    while (text.size() + item.size() + tail.size() <= bytes) {
        text += item;
    }
    text += tail;
    return text;
}

// Writes an archive of count entries, all holding content (deflated).
bool WriteArchive(const std::filesystem::path& path, const std::string& content, int count)
{
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const std::string name = "entry" + std::to_string(i) + ".odx-d";
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// A base variant with services and ECU variants that inherit all of them.
std::string InheritanceDocument(int variants, int services)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"2.2.0\">"
                      "<DIAG-LAYER-CONTAINER ID=\"C\"><SHORT-NAME>C</SHORT-NAME>"
                      "<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><DIAG-COMMS>\n";
    for (int i = 0; i < services; ++i) {
        out += "<DIAG-SERVICE ID=\"S" + std::to_string(i) + "\"><SHORT-NAME>S" + std::to_string(i) +
               "</SHORT-NAME><REQUEST-REF ID-REF=\"R\"/></DIAG-SERVICE>\n";
    }
    out += "</DIAG-COMMS><REQUESTS><REQUEST ID=\"R\"><SHORT-NAME>R</SHORT-NAME></REQUEST></REQUESTS>"
           "</BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS>\n";
    for (int i = 0; i < variants; ++i) {
        out += "<ECU-VARIANT ID=\"E" + std::to_string(i) + "\"><SHORT-NAME>E" + std::to_string(i) +
               "</SHORT-NAME><PARENT-REFS><PARENT-REF ID-REF=\"BV\" xsi:type=\"BASE-VARIANT-REF\"/></PARENT-REFS>"
               "</ECU-VARIANT>\n";
    }
    out += "</ECU-VARIANTS></DIAG-LAYER-CONTAINER></ODX>\n";
    return out;
}

// One load in this process.
int LoadOnce(const std::string& kind, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    bool result = false;
    size_t ecus = 0;
    std::string log;
    {
        CDiagnoseLib library;
        if (kind == "pdx" || kind == "pdx-build") {
            result = library.LoadPdxFile(path.c_str(), kind == "pdx-build", nullptr, 0);
        } else {
            result = library.LoadOdxFile(path.c_str(), true);
        }
        ecus = library.GetEcuCount();
        log = library.GetLog();
    }
    NanoXML::TakeLog();
    size_t errors = 0;
    for (size_t at = log.find("ERROR"); at != std::string::npos; at = log.find("ERROR", at + 1)) {
        ++errors;
    }
    std::printf("seconds %.3f result %d ecus %zu error-lines %zu peak-kB %ld\n", SecondsSince(start), result ? 1 : 0,
                ecus, errors, PeakKilobytes());
    return 0;
}

double NumberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at != std::string::npos ? std::strtod(text.c_str() + at + label.size(), nullptr) : 0;
}

int Runs()
{
    const char* runs = std::getenv("QUARVEL_BENCH_RUNS");
    return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 3;
}

void ShowRow(const char* row, const std::string& kind, const std::filesystem::path& path)
{
    std::vector<double> seconds;
    std::vector<double> peaks;
    std::string last;
    for (int run = 0; run < Runs(); ++run) {
        const Spawned child =
            SpawnAndWait("/proc/self/exe", {"/proc/self/exe", "--load", kind, path.string()}, false);
        if (!child.ok) {
            std::printf("  %-13s run %d failed\n", row, run);
            continue;
        }
        seconds.push_back(NumberAfter(child.output, "seconds "));
        peaks.push_back(static_cast<double>(child.usage.ru_maxrss) / 1024.0);
        last = child.output;
    }
    while (!last.empty() && last.back() == '\n') {
        last.pop_back();
    }
    std::printf("  %-13s load s %8.3f  peak RSS MB %8.1f  (median of %zu; last run: %s)\n", row, Median(seconds),
                Median(peaks) * 1.048576, seconds.size(), last.empty() ? "-" : last.c_str());
}

bool Wanted(int argc, char** argv, const char* row)
{
    return argc < 2 || std::strcmp(argv[1], row) == 0;
}

} // namespace

// Writes the input of a row; false for an unknown row or a failed write.
bool WriteInput(const std::string& row, const std::filesystem::path& path)
{
    if (row == "large-entry") {
        return WriteArchive(path, CommentEntry(size_t(200) << 20), 1);
    }
    if (row == "four-entries") {
        return WriteArchive(path, ElementEntry(size_t(255000000)), 4);
    }
    if (row == "inheritance") {
        std::ofstream out(path, std::ios::binary);
        out << InheritanceDocument(2000, 2000);
        return static_cast<bool>(out);
    }
    return false;
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--load") == 0) {
        return LoadOnce(argv[2], argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        return WriteInput(argv[2], argv[3]) ? 0 : 1;
    }
    const std::filesystem::path folder = BenchFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::printf("Diagnostic loads as whole processes (peak RSS of the child, median of %d runs):\n", Runs());
    const struct {
        const char* row;
        const char* file;
        const char* kind;
    } rows[] = {{"large-entry", "large.pdx", "pdx"},
                {"four-entries", "four.pdx", "pdx"},
                {"inheritance", "inherit.odx-d", "odx-build"}};
    for (const auto& row : rows) {
        if (!Wanted(argc, argv, row.row)) {
            continue;
        }
        const auto path = folder / row.file;
        if (WriteInput(row.row, path)) {
            ShowRow(row.row, row.kind, path);
        }
        std::filesystem::remove(path, error);
    }
    std::filesystem::remove_all(folder, error);
    return 0;
}
