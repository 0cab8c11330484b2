// PDX archives: which entries are parked, what is logged, the entry list,
// and the entries that are refused (encrypted, too large, lying about their
// size, expanding into far more elements than their size warrants) while the
// others are taken.
#include "diag/CDiagnoseLib.h"

#include "PdxTestArchive.h"
#include "support/AddressSpaceLimit.h"
#include "support/TemporaryFolder.h"
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using diagtest::ArchiveEntry;
using testsupport::TemporaryFolder;
using Kind = ArchiveEntry::Kind;

std::vector<std::string> ParkedSources(const CDiagnoseLib& library)
{
    std::vector<std::string> sources;
    for (const NanoXML* child : library.GetSourceElement().GetChildren()) {
        sources.push_back(child->GetName() + " " + child->GetAttribute("DiagnoseLibSrc"));
    }
    return sources;
}

std::string Odx(const std::string& id)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"2.2.0\" ID=\"" + id + "\"/>\n";
}

std::string Decompressing(const std::string& name, const char* sizes)
{
    return "Decompressing ODX out of PDX: \"" + name + "\"\r\n" + sizes + "\r\n";
}

// The four entries of the standard example.
std::vector<ArchiveEntry> FourEntries()
{
    return {{"a.odx-d", Odx("a"), Kind::Stored},
            {"B.ODX-C", Odx("b"), Kind::Deflated},
            {"readme.txt", "not an ODX file", Kind::Deflated},
            {"x/", "", Kind::Directory}};
}

TEST(DiagnoseLibPdx, OdxEntriesAreParkedInArchiveOrder)
{
    TemporaryFolder folder;
    const std::string path = folder.File("four.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, FourEntries()));
    const std::string a = Odx("a");
    const std::string b = Odx("b");

    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadPdxFile(path.c_str(), false, nullptr, 0)) << library.GetLog();
    EXPECT_EQ(ParkedSources(library),
              (std::vector<std::string>{"ODX " + path + "/a.odx-d", "ODX " + path + "/B.ODX-C"}));
    EXPECT_EQ(library.GetSourceElement().GetChild(1)->GetAttribute("ID"), "b");
    const std::string log = library.GetLog();
    const std::string stored = std::to_string(a.size());
    EXPECT_EQ(log.substr(0, log.find("Decompressing", 10)),
              Decompressing("a.odx-d", ("Uncompressed: " + std::string(10 - stored.size(), ' ') + stored +
                                        "   Compressed: " + std::string(10 - stored.size(), ' ') + stored)
                                           .c_str()));
    EXPECT_NE(log.find("Decompressing ODX out of PDX: \"B.ODX-C\"\r\nUncompressed:         " +
                       std::to_string(b.size()) + "   Compressed: "),
              std::string::npos)
        << log;
    EXPECT_EQ(log.substr(log.size() - 26), "ODX count in PDX file: 2\r\n");

    EXPECT_EQ(library.GetPdxEntryCount(path.c_str()), 4u);
    const char* const names[] = {"a.odx-d", "B.ODX-C", "readme.txt", "x/"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), i), names[i]);
    }
    EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 4), "");

    // Clear keeps the entry name.
    const char* name = library.GetPdxEntryName(path.c_str(), 1);
    library.Clear();
    EXPECT_STREQ(name, "B.ODX-C");
    EXPECT_STREQ(library.GetLog(), "");
}

TEST(DiagnoseLibPdx, SkippedEntriesAreLeftOut)
{
    TemporaryFolder folder;
    const std::string path = folder.File("four.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, FourEntries()));
    const struct {
        const char* name;
        std::vector<const char*> skip;
        size_t count;
        std::vector<std::string> parked;
    } cases[] = {
        {"first skipped", {"a.odx-d"}, 1, {"B.ODX-C"}},
        {"count 0 skips nothing", {"a.odx-d"}, 0, {"a.odx-d", "B.ODX-C"}},
        {"other case not skipped", {"A.ODX-D"}, 1, {"a.odx-d", "B.ODX-C"}},
        {"prefix not skipped", {"a.odx"}, 1, {"a.odx-d", "B.ODX-C"}},
        {"null names skipped over", {nullptr, "B.ODX-C"}, 2, {"a.odx-d"}},
        {"both", {"B.ODX-C", "a.odx-d"}, 2, {}},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        EXPECT_TRUE(library.LoadPdxFile(path.c_str(), false, c.skip.data(), c.count)) << c.name;
        std::vector<std::string> expected;
        for (const std::string& entry : c.parked) {
            expected.push_back("ODX " + path + "/" + entry);
        }
        EXPECT_EQ(ParkedSources(library), expected) << c.name;
        EXPECT_NE(std::string(library.GetLog()).find("ODX count in PDX file: " + std::to_string(c.parked.size())),
                  std::string::npos)
            << c.name;
    }
}

TEST(DiagnoseLibPdx, NamesAreTheStoredBytes)
{
    TemporaryFolder folder;
    const std::string path = folder.File("names.pdx");
    // 0x84 is no UTF-8; a reader that converted names from code page 437 would see "\xC3\xA4".
    const std::string stored = "\x84.odx";
    ASSERT_TRUE(diagtest::WriteArchive(path, {{stored, Odx("a"), Kind::Stored}, {"b.odx", Odx("b"), Kind::Stored}}));
    CDiagnoseLib library;
    EXPECT_EQ(library.GetPdxEntryName(path.c_str(), 0), stored);
    const char* const skip[] = {stored.c_str()};
    EXPECT_TRUE(library.LoadPdxFile(path.c_str(), false, skip, 1));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX " + path + "/b.odx"}));
    CDiagnoseLib all;
    EXPECT_TRUE(all.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_EQ(ParkedSources(all), (std::vector<std::string>{"ODX " + path + "/" + stored, "ODX " + path + "/b.odx"}));
}

TEST(DiagnoseLibPdx, EmptyArchive)
{
    TemporaryFolder folder;
    const std::string path = folder.File("empty.pdx");
    // libzip writes no file for an archive without entries; this is the
    // end-of-central-directory record alone.
    diagtest::WriteBytes(path, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    platform::SetTickSource([] { return 0u; });
    for (const bool build : {false, true}) {
        CDiagnoseLib library;
        EXPECT_TRUE(library.LoadPdxFile(path.c_str(), build, nullptr, 0)) << library.GetLog();
        // The build of nothing writes only the ODX step's line.
        EXPECT_EQ(library.GetLog(), std::string("ODX count in PDX file: 0\r\n") +
                                        (build ? "ODX Refs multicore: 0ms\r\n" : ""));
        EXPECT_EQ(library.GetPdxEntryCount(path.c_str()), 0u);
        EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 0), "");
    }
    platform::SetTickSource(nullptr);
}

TEST(DiagnoseLibPdx, EmptyEntryIsCountedAndParksNothing)
{
    TemporaryFolder folder;
    const std::string path = folder.File("zero.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"zero.odx", "", Kind::Stored}, {"one.odx", Odx("1"), Kind::Stored}}));
    CDiagnoseLib library;
    EXPECT_TRUE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX " + path + "/one.odx"}));
    const std::string log = library.GetLog();
    const std::string first = Decompressing("zero.odx", "Uncompressed:          0   Compressed:          0");
    EXPECT_EQ(log.substr(0, first.size()), first);
    EXPECT_NE(log.find("ODX count in PDX file: 2\r\n"), std::string::npos);
}

TEST(DiagnoseLibPdx, ContentEndsAtItsFirstZeroByte)
{
    TemporaryFolder folder;
    const std::string path = folder.File("zero-byte.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(
        path, {{"a.odx", std::string("<ODX ID=\"a\"/>\0<garbage", 22), Kind::Deflated},
               {"utf16.odx", std::string("<\0O\0D\0X\0/\0>\0", 12), Kind::Deflated}}));
    CDiagnoseLib library;
    // The UTF-16 text is cut after its "<", which is no document.
    EXPECT_FALSE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX " + path + "/a.odx"}));
    EXPECT_NE(std::string(library.GetLog()).find("ERROR: malformed XML in file: \"" + path + "/utf16.odx\"\r\n"),
              std::string::npos)
        << library.GetLog();
}

TEST(DiagnoseLibPdx, EntriesWithoutAnOdxDocumentAreFailures)
{
    TemporaryFolder folder;
    const std::string path = folder.File("mixed.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"catalog.odx", "<CATALOG/>", Kind::Deflated},
                                              {"cut.odx-d", "<ODX><DIAG-LAYER", Kind::Deflated},
                                              {"good.odx-c", Odx("g"), Kind::Deflated}}));
    CDiagnoseLib library;
    EXPECT_FALSE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX " + path + "/good.odx-c"}));
    const std::string log = library.GetLog();
    EXPECT_NE(log.find("ERROR: no ODX element in file: \"" + path + "/catalog.odx\"\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: malformed XML in file: \"" + path + "/cut.odx-d\"\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ODX count in PDX file: 3\r\n"), std::string::npos) << log;
}

TEST(DiagnoseLibPdx, MissingOrBrokenArchive)
{
    TemporaryFolder folder;
    const std::string missing = folder.File("missing.pdx");
    const std::string broken = folder.Write("broken.pdx", "PK\x03\x04 this is no archive");
    const std::pair<std::string, std::string> cases[] = {{missing, "No such file or directory"},
                                                         {broken, "not a ZIP archive"}};
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        CDiagnoseLib library;
        library.SetOdxStep([](CDiagnoseLib&) {
            ADD_FAILURE() << "no build after a failed open";
            return true;
        });
        EXPECT_FALSE(library.LoadPdxFile(path.c_str(), true, nullptr, 0));
        const std::string openLine = "ERROR: unable to open zip file " + path + ": " + reason + "\r\n";
        EXPECT_EQ(library.GetLog(), openLine);
        EXPECT_EQ(library.GetSourceElement().GetChildCount(), 0u);
        EXPECT_EQ(library.GetPdxEntryCount(path.c_str()), 0u);
        EXPECT_EQ(library.GetLog(),
                  openLine + "ERROR: unable to open file " + path + " to count content: " + reason + "\r\n");
        EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 0), "");
        EXPECT_EQ(library.GetLog(), openLine + "ERROR: unable to open file " + path + " to count content: " + reason +
                                        "\r\nERROR: unable to open file " + path + " to name entry 0: " + reason +
                                        "\r\n");
    }
    // A folder is no archive: the name is empty and the line says why.
    CDiagnoseLib named;
    EXPECT_STREQ(named.GetPdxEntryName(folder.Path().string().c_str(), 3), "");
    EXPECT_EQ(std::string(named.GetLog()).rfind("ERROR: unable to open file " + folder.Path().string() +
                                                " to name entry 3: ", 0),
              0u)
        << named.GetLog();
    CDiagnoseLib library;
    EXPECT_FALSE(library.LoadPdxFile(nullptr, false, nullptr, 0));
    EXPECT_STREQ(library.GetLog(), "ERROR: unable to open zip file : empty path\r\n");
}

// One refused entry between two good ones: the good ones park, the refused
// one is logged, and the result is false; with build on, the good ones are built.
struct RefusalCase {
    const char* name;
    ArchiveEntry entry;
    uint32_t statedSize;   // 0: as written
    uint64_t entryLimit;   // 0: the standard limit
    uint64_t archiveLimit; // 0: the standard limit
};

TEST(DiagnoseLibPdx, RefusedEntriesAreLoggedWhileTheOthersPark)
{
    const std::string big(3 << 20, '\0');
    const std::string body = Odx("refused");
    const RefusalCase cases[] = {
        {"encrypted", {"bad.odx", body, Kind::Encrypted}, 0, 0, 0},
        {"above the entry cap", {"bad.odx", "<ODX>" + big + "</ODX>", Kind::Deflated}, 0, 1 << 20, 0},
        {"above the archive cap", {"bad.odx", body, Kind::Deflated}, 0, 0, 2 * Odx("good1").size() + 1},
        {"stated size larger, stored", {"bad.odx", body, Kind::Stored}, uint32_t(body.size() + 10), 0, 0},
        {"stated size smaller, stored", {"bad.odx", body, Kind::Stored}, uint32_t(body.size() - 10), 0, 0},
        {"stated size larger, deflated", {"bad.odx", body, Kind::Deflated}, uint32_t(body.size() + 10), 0, 0},
        {"stated size smaller, deflated", {"bad.odx", body, Kind::Deflated}, uint32_t(body.size() - 10), 0, 0},
    };
    TemporaryFolder folder;
    for (const RefusalCase& c : cases) {
        const std::string path = folder.File("refused.pdx");
        ASSERT_TRUE(diagtest::WriteArchive(
            path, {{"good1.odx", Odx("good1"), Kind::Deflated}, c.entry, {"good2.odx", Odx("good2"), Kind::Stored}}))
            << c.name;
        if (c.statedSize != 0) {
            ASSERT_TRUE(diagtest::SetStatedSize(path, c.entry.name, c.statedSize)) << c.name;
        }
        CDiagnoseLib library;
        CDiagnoseLib::PdxLimits limits;
        if (c.entryLimit != 0) {
            limits.entryBytes = c.entryLimit;
        }
        if (c.archiveLimit != 0) {
            limits.loadBytes = c.archiveLimit;
        }
        library.SetPdxLimits(limits);
        int builds = 0;
        library.SetOdxStep([&builds](CDiagnoseLib&) {
            ++builds;
            return true;
        });
        EXPECT_FALSE(library.LoadPdxFile(path.c_str(), true, nullptr, 0)) << c.name;
        EXPECT_EQ(builds, 1) << c.name;
        EXPECT_EQ(ParkedSources(library),
                  (std::vector<std::string>{"ODX " + path + "/good1.odx", "ODX " + path + "/good2.odx"}))
            << c.name;
        const std::string log = library.GetLog();
        EXPECT_NE(log.find("ERROR during extracting ODX file from PDX: \"bad.odx\" \t\t Uncompressed: "),
                  std::string::npos)
            << c.name << "\n" << log;
        EXPECT_NE(log.find("ODX count in PDX file: 3\r\n"), std::string::npos) << c.name;
    }
}

// One budget covers every load of the library since its last Clear: the
// entries of an archive, the files of a folder and files loaded one after the
// other. What would take it beyond is refused with a line; what came before
// stays parked; Clear starts a new budget.
TEST(DiagnoseLibPdx, OneBudgetCoversEveryLoad)
{
    TemporaryFolder folder;
    const std::string entry = Odx("e0");
    const uint64_t size = entry.size();
    CDiagnoseLib::PdxLimits limits;
    limits.loadBytes = 2 * size + size / 2;
    const std::string budgetText = std::to_string(limits.loadBytes) + " bytes of XML all loads together may hold.";

    // An archive of four entries of the same size: two park.
    const std::string path = folder.File("four.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"e0.odx", Odx("e0"), Kind::Deflated},
                                              {"e1.odx", Odx("e1"), Kind::Deflated},
                                              {"e2.odx", Odx("e2"), Kind::Stored},
                                              {"e3.odx", Odx("e3"), Kind::Deflated}}));
    CDiagnoseLib library;
    library.SetPdxLimits(limits);
    EXPECT_FALSE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX " + path + "/e0.odx", "ODX " + path + "/e1.odx"}));
    std::string log = library.GetLog();
    for (const char* refused : {"e2.odx", "e3.odx"}) {
        const std::string line = "ERROR: ODX entry \"" + std::string(refused) + "\" is not extracted: its " +
                                 std::to_string(size) + " bytes and the " + std::to_string(2 * size) +
                                 " bytes loaded before are more than the " + budgetText + "\r\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }

    // A file after the archive: refused as well, with its own line.
    const std::string file = folder.Write("f.odx", Odx("f0"));
    EXPECT_FALSE(library.LoadOdxFile(file.c_str(), false));
    log = library.GetLog();
    EXPECT_NE(log.find("ERROR: ODX file \"" + file + "\" cannot be read: its " + std::to_string(size) +
                       " bytes and the " + std::to_string(2 * size) + " bytes loaded before are more than the " +
                       budgetText + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(library.GetSourceElement().GetChildCount(), 2u);

    // Clear starts anew: the file and one entry fit, then no more.
    library.Clear();
    EXPECT_TRUE(library.LoadOdxFile(file.c_str(), false)) << library.GetLog();
    EXPECT_FALSE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_EQ(library.GetSourceElement().GetChildCount(), 2u);

    // A folder of three files: two park.
    TemporaryFolder scanned;
    for (const char* name : {"a.odx", "b.odx", "c.odx"}) {
        scanned.Write(name, Odx(std::string(name).substr(0, 1) + "0"));
    }
    CDiagnoseLib folderLibrary;
    folderLibrary.SetPdxLimits(limits);
    EXPECT_FALSE(folderLibrary.LoadFolder((scanned.Path().string() + "/*.*").c_str(), false, false));
    EXPECT_EQ(folderLibrary.GetSourceElement().GetChildCount(), 2u);
    EXPECT_NE(std::string(folderLibrary.GetLog()).find("ERROR: ODX file \"" + scanned.File("c.odx")),
              std::string::npos)
        << folderLibrary.GetLog();
}

// An entry above the size an entry may have is refused with that reason.
TEST(DiagnoseLibPdx, EntryAboveTheEntryLimitNamesIt)
{
    TemporaryFolder folder;
    const std::string path = folder.File("big.pdx");
    const std::string entry = Odx("big");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"big.odx", entry, Kind::Deflated}}));
    CDiagnoseLib library;
    CDiagnoseLib::PdxLimits limits;
    limits.entryBytes = entry.size() - 1;
    library.SetPdxLimits(limits);
    EXPECT_FALSE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    EXPECT_NE(std::string(library.GetLog())
                  .find("ERROR: ODX entry \"big.odx\" is not extracted: its " + std::to_string(entry.size()) +
                        " bytes are more than the " + std::to_string(entry.size() - 1) +
                        " bytes an entry may hold.\r\n"),
              std::string::npos)
        << library.GetLog();
}

TEST(DiagnoseLibPdx, RefusalLineNamesTheStatedSizes)
{
    TemporaryFolder folder;
    const std::string path = folder.File("encrypted.pdx");
    const std::string body = Odx("e");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"e.odx", body, Kind::Encrypted}}));
    CDiagnoseLib library;
    EXPECT_FALSE(library.LoadPdxFile(path.c_str(), false, nullptr, 0));
    const std::string log = library.GetLog();
    const size_t at = log.find("ERROR during");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string expectedStart =
        "ERROR during extracting ODX file from PDX: \"e.odx\" \t\t Uncompressed: " + std::to_string(body.size()) +
        "\t\t Compressed: ";
    EXPECT_EQ(log.substr(at, expectedStart.size()), expectedStart);
    EXPECT_EQ(log.substr(log.size() - 26), "ODX count in PDX file: 1\r\n");
}

TEST(DiagnoseLibPdx, AnArchiveFromMemoryLoadsLikeAFile)
{
    TemporaryFolder folder;
    const std::string path = folder.File("four.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, FourEntries()));
    const std::string bytes = diagtest::ReadBytes(path);
    PdxArchive archive;
    ASSERT_TRUE(archive.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(archive.GetEntryCount(), 4u);
    CDiagnoseLib library;
    EXPECT_TRUE(library.LoadPdxArchive(archive, "memory", false, nullptr, 0));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX memory/a.odx-d", "ODX memory/B.ODX-C"}));
    EXPECT_FALSE(archive.IsOpen());
}

std::string Repeat(const std::string& piece, size_t count)
{
    const size_t size = piece.size() * count;
    std::string out = piece;
    out.reserve(size);
    while (out.size() * 2 <= size) {
        out.append(out.data(), out.size());
    }
    out.append(out.data(), size - out.size());
    return out;
}

// Hostile input that a few kilobytes can carry: a deflated entry that
// expands into millions of empty elements or attributes, and a plain ODX file
// of empty elements. Each load gives false and the parser's line within an
// address space that the trees of such input would need more than (the limit
// of each case lies between what the load takes now and what it took without
// the parser's budget, when it ended in an uncaught allocation failure).
TEST(DiagnoseLibPdx, BombsFailWithALineWithinALimitedAddressSpace)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    const std::string head = "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"";
    constexpr uint64_t kMegabyte = uint64_t(1) << 20;
    const struct {
        const char* name;
        bool archive;
        std::string content;
        uint64_t limit;  // address space the load may add
    } cases[] = {
        // 6 MB, 1.5 million elements: about 110 MB now, 320 MB before.
        {"archive of elements", true, head + ">" + Repeat("<a/>", 3u << 19) + "</ODX>", 176 * kMegabyte},
        // 8 MB, 1.6 million attributes: about 110 MB now, 170 MB before.
        {"archive of attributes", true, head + Repeat(" a=\"\"", 8u << 17) + "/>", 160 * kMegabyte},
        // The same elements in a file of their own.
        {"ODX file of elements", false, head + ">" + Repeat("<a/>", 3u << 19) + "</ODX>", 176 * kMegabyte},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.File(c.archive ? "bomb.pdx" : "bomb.odx");
        if (c.archive) {
            ASSERT_TRUE(diagtest::WriteArchive(path, {{"bomb.odx-d", c.content, Kind::Deflated}})) << c.name;
            EXPECT_LT(std::filesystem::file_size(path), c.content.size() / 300) << c.name;
        } else {
            diagtest::WriteBytes(path, c.content);
        }
        const std::string source = c.archive ? path + "/bomb.odx-d" : path;
        const std::string line = "ERROR: XML refused in file: \"" + source +
                                 "\": the document holds more elements and attributes than its size warrants "
                                 "(element \"ODX\", line 2, column ";
        const int code = testsupport::RunWithAddressSpaceLimit(c.limit, [&] {
            CDiagnoseLib library;
            const bool loaded = c.archive ? library.LoadPdxFile(path.c_str(), true, nullptr, 0)
                                          : library.LoadOdxFile(path.c_str(), true);
            const std::string log = library.GetLog();
            if (loaded || log.find(line) == std::string::npos) {
                std::fprintf(stderr, "%s: loaded %d, log:\n%s\n", c.name, int(loaded), log.c_str());
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(code, 0) << c.name;
    }
}

// A small archive of four entries, each well within the parser's own bound,
// whose trees together need far more than a limited address space: the load
// budget of the whole archive takes two of them and refuses the others with
// a line, where reading all four ended in a failed allocation. The budget
// and the address space stand for the standard ones at a smaller scale.
TEST(DiagnoseLibPdx, ManyEntriesFailWithALineWithinALimitedAddressSpace)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    constexpr uint64_t kMegabyte = uint64_t(1) << 20;
    const std::string content = "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\">" +
                                Repeat("<SD>abcdefghijklmnopqrstuvwxyz0123456789</SD>\n", 100000) + "</ODX>";
    TemporaryFolder folder;
    const std::string path = folder.File("four.pdx");
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < 4; ++i) {
        entries.push_back({"e" + std::to_string(i) + ".odx-d", content, Kind::Deflated});
    }
    ASSERT_TRUE(diagtest::WriteArchive(path, entries));
    EXPECT_LT(std::filesystem::file_size(path), content.size() / 20);
    // Two entries take about 40 MB; all four need more than 60 MB.
    const int code = testsupport::RunWithAddressSpaceLimit(48 * kMegabyte, [&] {
        CDiagnoseLib library;
        CDiagnoseLib::PdxLimits limits;
        limits.loadBytes = 2 * content.size() + content.size() / 2;
        library.SetPdxLimits(limits);
        const bool loaded = library.LoadPdxFile(path.c_str(), true, nullptr, 0);
        const std::string log = library.GetLog();
        const std::string line = "ERROR: ODX entry \"e3.odx-d\" is not extracted: its " +
                                 std::to_string(content.size()) + " bytes and the " +
                                 std::to_string(2 * content.size()) + " bytes loaded before are more than the ";
        if (loaded || library.GetSourceElement().GetChildCount() != 2 || log.find(line) == std::string::npos) {
            std::fprintf(stderr, "loaded %d, log:\n%s\n", int(loaded), log.c_str());
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
}

// A small archive that states a huge entry costs the bytes it holds, not the
// size it states: within a small address space the entry is refused for its
// size, not for a failed allocation.
TEST(PdxArchive, AStatedSizeIsNotTakenBeforeTheBytesArrive)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    TemporaryFolder folder;
    const std::string path = folder.File("liar.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"x.odx", "<ODX/>", Kind::Deflated}}));
    ASSERT_TRUE(diagtest::SetStatedSize(path, "x.odx", 250000000u));
    const int code = testsupport::RunWithAddressSpaceLimit(uint64_t(64) << 20, [&] {
        PdxArchive archive;
        PdxArchive::Entry entry;
        std::string content;
        if (!archive.OpenFile(path.c_str()) || !archive.Stat(0, entry) || entry.size != 250000000u) {
            return 2;
        }
        return archive.Read(0, entry, content) == PdxArchive::ReadStatus::SizeMismatch && content.empty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

// The entry names of an archive are read once and kept while its file stays
// the same: a file changed in place (same size and time) still lists the
// names read first, a file of another size lists its own. Names go into the
// log with their control bytes shown escaped, and are handed out as stored.
TEST(DiagnoseLibPdx, EntryNamesAreReadOnceAndEscapedInTheLog)
{
    TemporaryFolder folder;
    const std::string path = folder.File("names.pdx");
    const std::string crlf = "a\r\nb.odx";
    ASSERT_TRUE(diagtest::WriteArchive(
        path, {{crlf, Odx("a"), Kind::Stored}, {"tab\t.txt", "x", Kind::Stored}, {"c.odx", Odx("c"), Kind::Stored}}));
    CDiagnoseLib library;
    ASSERT_EQ(library.GetPdxEntryCount(path.c_str()), 3u);
    EXPECT_EQ(library.GetPdxEntryName(path.c_str(), 0), crlf);
    EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 1), "tab\t.txt");

    // Other bytes of the same size and time: the names read first stay.
    const auto time = std::filesystem::last_write_time(path);
    const uintmax_t size = std::filesystem::file_size(path);
    diagtest::WriteBytes(path, std::string(size, 'x'));
    std::filesystem::last_write_time(path, time);
    EXPECT_EQ(library.GetPdxEntryCount(path.c_str()), 3u);
    EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 2), "c.odx");
    EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 3), "");
    // Another file at the path: its own names (and none for no archive).
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"d.odx", Odx("d"), Kind::Stored}}));
    EXPECT_EQ(library.GetPdxEntryCount(path.c_str()), 1u);
    EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 0), "d.odx");
    diagtest::WriteBytes(path, "no archive");
    EXPECT_STREQ(library.GetPdxEntryName(path.c_str(), 0), "");
    EXPECT_EQ(library.GetPdxEntryCount(path.c_str()), 0u);
    EXPECT_EQ(library.GetLog(), "ERROR: unable to open file " + path + " to name entry 0: not a ZIP archive\r\n"
                                "ERROR: unable to open file " + path + " to count content: not a ZIP archive\r\n");

    ASSERT_TRUE(diagtest::WriteArchive(path, {{crlf, Odx("a"), Kind::Stored}, {"e\x01.odx", "<E/>", Kind::Stored}}));
    CDiagnoseLib loader;
    EXPECT_FALSE(loader.LoadPdxFile(path.c_str(), false, nullptr, 0));
    const std::string log = loader.GetLog();
    EXPECT_EQ(log.find("Decompressing ODX out of PDX: \"a\\r\\nb.odx\"\r\nUncompressed: "), 0u) << log;
    EXPECT_NE(log.find("ERROR: no ODX element in file: \"" + path + "/e\\x01.odx\"\r\n"), std::string::npos) << log;
    // The source attribute keeps the stored bytes.
    EXPECT_EQ(ParkedSources(loader), (std::vector<std::string>{"ODX " + path + "/" + crlf}));
}

} // namespace

namespace {

TEST(PdxArchive, ReadStatusOfEachKindOfEntry)
{
    using Status = PdxArchive::ReadStatus;
    const std::string body = "<ODX>" + std::string(200, 'x') + "</ODX>";
    const struct {
        const char* name;
        Kind kind;
        int64_t sizeChange;
        Status status;
    } cases[] = {
        {"stored", Kind::Stored, 0, Status::Ok},
        {"deflated", Kind::Deflated, 0, Status::Ok},
        {"encrypted", Kind::Encrypted, 0, Status::Refused},
        {"stored, stated larger", Kind::Stored, 10, Status::SizeMismatch},
        {"stored, stated smaller", Kind::Stored, -10, Status::SizeMismatch},
        {"deflated, stated larger", Kind::Deflated, 10, Status::SizeMismatch},
        {"deflated, stated smaller", Kind::Deflated, -10, Status::SizeMismatch},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.File("one.pdx");
        ASSERT_TRUE(diagtest::WriteArchive(path, {{"e.odx", body, c.kind}})) << c.name;
        if (c.sizeChange != 0) {
            ASSERT_TRUE(diagtest::SetStatedSize(path, "e.odx", uint32_t(int64_t(body.size()) + c.sizeChange)));
        }
        PdxArchive archive;
        ASSERT_TRUE(archive.OpenFile(path.c_str())) << c.name;
        PdxArchive::Entry entry;
        ASSERT_TRUE(archive.Stat(0, entry)) << c.name;
        EXPECT_EQ(entry.name, "e.odx");
        EXPECT_EQ(entry.size, uint64_t(int64_t(body.size()) + c.sizeChange)) << c.name;
        EXPECT_FALSE(entry.directory);
        std::string content = "old";
        const Status status = archive.Read(0, entry, content);
        EXPECT_TRUE(status == c.status || (c.status == Status::SizeMismatch && status == Status::Failed))
            << c.name << ": " << int(status);
        EXPECT_EQ(content, c.status == Status::Ok ? body : std::string()) << c.name;
    }
}

TEST(PdxArchive, DirectoriesByNameOrAttribute)
{
    TemporaryFolder folder;
    const std::string path = folder.File("dirs.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(path, {{"dir/", "", Kind::Directory}, {"file", "x", Kind::Stored}}));
    PdxArchive archive;
    ASSERT_TRUE(archive.OpenFile(path.c_str()));
    PdxArchive::Entry entry;
    ASSERT_TRUE(archive.Stat(0, entry));
    EXPECT_TRUE(entry.directory);
    ASSERT_TRUE(archive.Stat(1, entry));
    EXPECT_FALSE(entry.directory);
    EXPECT_FALSE(archive.Stat(2, entry));
    archive.Close();
    // The MS-DOS directory bit makes a directory of a name without "/".
    {
        int error = 0;
        zip_t* writable = zip_open(path.c_str(), 0, &error);
        ASSERT_NE(writable, nullptr);
        ASSERT_EQ(zip_file_set_external_attributes(writable, 1, 0, ZIP_OPSYS_DOS, 0x10), 0);
        ASSERT_EQ(zip_close(writable), 0);
    }
    ASSERT_TRUE(archive.OpenFile(path.c_str()));
    ASSERT_TRUE(archive.Stat(1, entry));
    EXPECT_TRUE(entry.directory);
    EXPECT_FALSE(archive.OpenFile(nullptr));
    EXPECT_EQ(archive.GetEntryCount(), 0u);
}

} // namespace
