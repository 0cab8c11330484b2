// The lines of the readers across builds: every Build reads each document
// parked so far again, and says only what no earlier Build of the library
// said; a document loaded again says its lines once more, and after Clear
// everything is said again.
#include "diag/CDiagnoseLib.h"
#include "diag/DiagBuildLines.h"

#include "CandelaFixture.h"
#include "DiagCorpus.h"
#include "OdxFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TickSources.h"
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::FrozenTicks;
using testsupport::SteppingTicks;
using testsupport::TemporaryFolder;

// The text with each PATH replaced by path and each SIZE by size.
std::string Replaced(std::string text, const std::string& path, size_t size)
{
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"PATH", path}, {"SIZE", std::to_string(size)}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// An ODX document of one base variant whose request's parameter refers to a
// data object that is not there, and one of whose services refers to a
// request that is not there.
std::string OdxWithUnresolvedReferences()
{
    return odxtest::OdxDocument(
        "<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><REQUESTS><REQUEST ID=\"RQ\">"
        "<SHORT-NAME>r</SHORT-NAME><PARAMS><PARAM xsi:type=\"VALUE\"><SHORT-NAME>p</SHORT-NAME><BYTE-POSITION>1"
        "</BYTE-POSITION><DOP-REF ID-REF=\"DOP.lost\"/></PARAM></PARAMS></REQUEST></REQUESTS><DIAG-COMMS>"
        "<DIAG-SERVICE ID=\"S.s\"><SHORT-NAME>s</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\"/></DIAG-SERVICE>"
        "<DIAG-SERVICE ID=\"S.t\"><SHORT-NAME>t</SHORT-NAME><REQUEST-REF ID-REF=\"RQ.gone\"/></DIAG-SERVICE>"
        "</DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>");
}

struct BuildLinesCase {
    const char* name;
    const char* fileName;
    std::function<std::string()> content;
    bool candela;
    // The log after the first load (PATH for the file's path), and what a
    // second load of the same file adds to it.
    const char* loaded;
    const char* loadedAgain;
};

const BuildLinesCase kCases[] = {
    {"CANdela data type warnings", "w.cdd", [] { return diagtest::CandelaWithWarnings(); }, true,
     "ODX Refs multicore: 0ms\r\n"
     "CANDELA Warning: bit mask \"x\" in data type \"t\" is no unsigned 32-bit decimal number; the mask stays\r\n"
     "CANDELA Warning: unknown byte order \"4321\" in data type \"t\"\r\n",
     "CANDELA Warning: bit mask \"x\" in data type \"t\" is no unsigned 32-bit decimal number; the mask stays\r\n"
     "CANDELA Warning: unknown byte order \"4321\" in data type \"t\"\r\n"},
    {"ODX file without a variant", "n.odx-cs", [] { return std::string("<ODX MODEL-VERSION=\"2.2.0\"/>"); }, false,
     "ODX Refs multicore: 0ms\r\n"
     "ODX Warning: no base or ECU variant in PATH\r\n",
     "ODX Warning: no base or ECU variant in PATH\r\n"},
    // The count of references is of all documents: two copies make a new
    // text, which each container's line says. The parse's line is the
    // load's own; the time of the second copy's variant is said.
    {"ODX references not found", "u.odx-d", OdxWithUnresolvedReferences, false,
     "ODX Refs multicore: 0ms\r\n"
     "NEW: Resolved REFS:1 Unresolved REFS:2\r\n"
     "Parsed data length: SIZE\r\n"
     "Unresolved REF: \"DOP-REF\" ID=\"DOP.lost\"\r\n"
     "Unresolved REF: \"REQUEST-REF\" ID=\"RQ.gone\"\r\n"
     "ODX Warning: unresolved DOP-REF of \"p\" : with ID=\"DOP.lost\" \r\n"
     "Services collection time: 0ms\r\n",
     "NEW: Resolved REFS:2 Unresolved REFS:4\r\n"
     "Parsed data length: SIZE\r\n"
     "Unresolved REF: \"DOP-REF\" ID=\"DOP.lost\"\r\n"
     "Unresolved REF: \"REQUEST-REF\" ID=\"RQ.gone\"\r\n"
     "NEW: Resolved REFS:2 Unresolved REFS:4\r\n"
     "ODX Warning: unresolved DOP-REF of \"p\" : with ID=\"DOP.lost\" \r\n"
     "Services collection time: 0ms\r\n"},
};

bool Load(CDiagnoseLib& library, const std::string& path, bool candela)
{
    return candela ? library.LoadCandelaFile(path.c_str(), true) : library.LoadOdxFile(path.c_str(), true);
}

// The load, Builds after it, the same file loaded again and Clear: the log
// after each, against what the first load said (once) and the second added.
void ExpectEachLineSaidOnce(const std::string& path, bool candela, const std::string& once,
                            const std::string& again, const std::string& name)
{
    CDiagnoseLib library;
    ASSERT_TRUE(Load(library, path, candela)) << name << ": " << library.GetLog();
    EXPECT_EQ(library.GetLog(), once) << name << ", loaded";
    const struct {
        const char* step;
        size_t builds;
    } steps[] = {{"built once more", 1}, {"built twice more", 1}, {"built 100 times more", 98}};
    for (const auto& step : steps) {
        for (size_t i = 0; i < step.builds; ++i) {
            EXPECT_TRUE(library.Build());
        }
        EXPECT_EQ(library.GetLog(), once) << name << ", " << step.step;
    }
    ASSERT_TRUE(Load(library, path, candela)) << name;
    EXPECT_EQ(library.GetLog(), once + again) << name << ", loaded again";
    for (int i = 0; i < 100; ++i) {
        library.Build();
    }
    EXPECT_EQ(library.GetLog(), once + again) << name << ", loaded again and built 100 times";
    library.Clear();
    ASSERT_TRUE(Load(library, path, candela)) << name;
    EXPECT_EQ(library.GetLog(), once) << name << ", cleared and loaded again";
}

} // namespace

TEST(DiagBuildLines, EachBuildSaysOnlyWhatNoEarlierBuildSaid)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    for (const BuildLinesCase& c : kCases) {
        const std::string content = c.content();
        const std::string path = folder.Write(c.fileName, content);
        ExpectEachLineSaidOnce(path, c.candela, Replaced(c.loaded, path, content.size()),
                               Replaced(c.loadedAgain, path, content.size()), c.name);
    }
    NanoXML::TakeLog();
}

// A time is no news: a build whose times differ from the last's says them
// no more; the time of a variant a later load added is said.
TEST(DiagBuildLines, TimesAreSaidByTheFirstBuildThatTellsThem)
{
    SteppingTicks ticks(1);
    TemporaryFolder folder;
    const std::string path = folder.Write("u.odx-d", OdxWithUnresolvedReferences());
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadOdxFile(path.c_str(), true)) << library.GetLog();
    const std::string once = library.GetLog();
    const auto count = [&](const std::string& text) {
        const std::string log = library.GetLog();
        size_t found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("ODX Refs multicore: "), 1u) << once;
    EXPECT_EQ(count("Services collection time: "), 1u) << once;
    for (int i = 0; i < 20; ++i) {
        library.Build();
    }
    EXPECT_EQ(library.GetLog(), once);
    ASSERT_TRUE(library.LoadOdxFile(path.c_str(), true)) << library.GetLog();
    EXPECT_EQ(count("ODX Refs multicore: "), 1u) << library.GetLog();
    EXPECT_EQ(count("Services collection time: "), 2u) << library.GetLog();
    NanoXML::TakeLog();
}

// The corpus file whose three components the CANdela reader does not read.
TEST(DiagBuildLines, ExampleCddSaysItsLinesOnce)
{
    const std::filesystem::path path = diagtest::CorpusCddFile("example.cdd");
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path.string() << " is absent: corpus test not run";
    }
    FrozenTicks ticks;
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadCandelaFile(path.string().c_str(), true)) << library.GetLog();
    const std::string once = library.GetLog();
    const std::string first = "ODX Refs multicore: 0ms\r\n";
    ASSERT_EQ(once.compare(0, first.size(), first), 0) << once;
    const std::string lines = once.substr(first.size());
    size_t components = 0;
    for (size_t at = lines.find("CANDELA Warning: component not read: "); at != std::string::npos;
         at = lines.find("CANDELA Warning: component not read: ", at + 1)) {
        ++components;
    }
    EXPECT_EQ(components, 3u) << once;
    ExpectEachLineSaidOnce(path.string(), true, once, lines, "example.cdd");
}

// The rule on its own: kept ranges stay as they are, a range counted by a
// key counts by it, a build begun inside another joins it, and Forget
// starts afresh.
TEST(DiagBuildLines, RangesKeysAndForget)
{
    const auto build = [](DiagBuildLines& lines, std::string& log, const std::vector<std::string>& said,
                          const std::vector<size_t>& kept, const std::vector<size_t>& timed) {
        lines.Begin(log.size());
        for (size_t i = 0; i < said.size(); ++i) {
            const size_t from = log.size();
            log += said[i];
            if (std::find(kept.begin(), kept.end(), i) != kept.end()) {
                lines.Keep(from, log.size());
            }
            if (std::find(timed.begin(), timed.end(), i) != timed.end()) {
                lines.CountAs(from, log.size(), "time");
            }
        }
        lines.End(log);
    };
    DiagBuildLines lines;
    std::string log = "own\r\n";
    build(lines, log, {"a\r\n", "b\r\n", "time: 1ms\r\n"}, {}, {2});
    EXPECT_EQ(log, "own\r\na\r\nb\r\ntime: 1ms\r\n");
    // Two of "a", one more; "b" as before; the kept line and the new time.
    build(lines, log, {"a\r\n", "k\r\n", "b\r\n", "a\r\n", "time: 2ms\r\n"}, {1}, {4});
    EXPECT_EQ(log, "own\r\na\r\nb\r\ntime: 1ms\r\nk\r\na\r\n");
    build(lines, log, {"k\r\n", "a\r\n", "a\r\n", "b\r\n"}, {0}, {});
    EXPECT_EQ(log, "own\r\na\r\nb\r\ntime: 1ms\r\nk\r\na\r\nk\r\n");
    // A build inside another ends with it; outside a build nothing is noted
    // and End changes nothing.
    lines.Begin(log.size());
    build(lines, log, {"c\r\n", "c\r\n"}, {}, {});
    EXPECT_EQ(log, "own\r\na\r\nb\r\ntime: 1ms\r\nk\r\na\r\nk\r\nc\r\nc\r\n");
    log += "b\r\n";
    lines.End(log);
    EXPECT_EQ(log, "own\r\na\r\nb\r\ntime: 1ms\r\nk\r\na\r\nk\r\nc\r\nc\r\n");
    EXPECT_FALSE(lines.IsOpen());
    lines.Keep(0, 3);
    lines.End(log);
    EXPECT_EQ(log, "own\r\na\r\nb\r\ntime: 1ms\r\nk\r\na\r\nk\r\nc\r\nc\r\n");
    lines.Forget();
    log.clear();
    build(lines, log, {"a\r\n", "time: 3ms\r\n"}, {}, {1});
    EXPECT_EQ(log, "a\r\ntime: 3ms\r\n");
}
