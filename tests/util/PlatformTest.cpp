/*
 * Checks the platform layer against the running system: ticks, paths, console colours, folders,
 * heap pages and shared libraries. Much of what it touches belongs to the whole process, such as
 * the tick source, the environment and the heap, so tests put back what they replace, by a scope
 * object or an explicit call. The heap tests read their evidence from the kernel, through the
 * flags of the mapping at the program break and the count of page faults. Tests that depend on a
 * terminal, on huge pages or on the allocator skip themselves where the conditions are not met.
 */
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied before the change,
    // because the pointer from getenv may not survive setenv.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::string old_;
    // Tells a variable that was unset from one that was set to an empty text, so the destructor
    // restores the right one of the two.
    bool had_ = false;
};

// Creates the folder if needed and leaves its removal to the caller.
fs::path TempFolder()
{
    fs::path folder = fs::temp_directory_path() / ("quarvel-platform-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

TEST(PlatformTicks, ReplaceableSource)
{
    platform::SetTickSource([] { return 1234u; });
    EXPECT_EQ(platform::GetTickCount(), 1234u);
    platform::SetTickSource({});
    const uint32_t a = platform::GetTickCount();
    const uint32_t b = platform::GetTickCount();
    // Unsigned subtraction stays right even if the counter wraps between the two reads.
    EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
}

TEST(PlatformPaths, NarrowPathCases)
{
    struct Case {
        const char* name;
        std::wstring wide;
        bool ok;
        std::string narrow;
    };
    // A wide path carries one byte per character, sign-extended to 16 bits: byte E4 travels as
    // 0xFFE4. A plain 0xE4 is therefore a code point and not a byte, and is refused.
    const Case cases[] = {
        {"ascii", L"/tmp/a.dbc", true, "/tmp/a.dbc"},
        {"sign-extended high byte", std::wstring{L'/', wchar_t(0xFFE4)}, true, std::string("/\xE4")},
        {"utf-8 bytes", std::wstring{wchar_t(0xFFC3), wchar_t(0xFFA4)}, true, std::string("\xC3\xA4")},
        {"real code point refused", std::wstring{L'/', wchar_t(0xE4)}, false, ""},
        {"beyond 16 bits refused", std::wstring{wchar_t(0x1F600)}, false, ""},
        {"empty", L"", true, ""},
    };
    for (const Case& c : cases) {
        // The preset text must be gone in each case: a refusal empties the result too.
        std::string narrow = "garbage";
        EXPECT_EQ(platform::NarrowPath(c.wide, narrow), c.ok) << c.name;
        EXPECT_EQ(narrow, c.narrow) << c.name;
    }
}

TEST(PlatformPaths, OpenByWideAndNarrowPath)
{
    const fs::path folder = TempFolder();
    const std::string path = (folder / "\xC3\xA4-file.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "abc";
    }
    std::wstring wide;
    for (unsigned char byte : path) {
        // Byte C3 becomes -61 as int8_t and 0xFFC3 after the mask, while an ASCII byte keeps its
        // value. Without the mask a 32-bit wchar_t would hold 0xFFFFFFC3.
        wide.push_back(static_cast<wchar_t>(static_cast<int16_t>(static_cast<int8_t>(byte)) & 0xFFFF));
    }
    FILE* file = platform::OpenFile(wide.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
    EXPECT_STREQ(buffer, "abc");
    std::fclose(file);

    FILE* narrow = platform::OpenFile(path.c_str(), "rb");
    ASSERT_NE(narrow, nullptr);
    std::fclose(narrow);

    const std::wstring unrepresentable = L"/tmp/\u00e4";
    EXPECT_EQ(platform::OpenFile(unrepresentable.c_str(), "rb"), nullptr);
    // The cast picks the narrow overload; a bare nullptr would fit the wide one as well.
    EXPECT_EQ(platform::OpenFile(static_cast<const char*>(nullptr), "rb"), nullptr);
    EXPECT_EQ(platform::OpenFile("", "rb"), nullptr);
    fs::remove_all(folder);
}

TEST(PlatformConsole, NoEscapesWithoutTerminal)
{
    // ctest captures standard output, so it is never a terminal here.
    if (platform::StdoutIsTerminal()) {
        GTEST_SKIP() << "standard output is a terminal";
    }
    EXPECT_STREQ(platform::ConsoleColourCode(4), "");
    EXPECT_STREQ(platform::ConsoleResetCode(), "");
    // These two are checked only for returning when there is no terminal.
    platform::ShowConsole();
    platform::HideConsole();
}

// The attribute has blue in bit 1 and red in bit 4, while ANSI numbers red 1 and blue 4, so those
// bits change places: attribute 1 gives 34 and attribute 4 gives 31. Intensity adds 60, which
// turns 30 into 90.
TEST(PlatformConsole, AttributesMapToAnsiColours)
{
    // Console attribute bits: 1 blue, 2 green, 4 red, 8 intensity.
    const struct {
        // Only the low four bits choose the colour: 0x1E is read as 14, bright yellow.
        uint8_t attribute;
        const char* name;
        const char* code;
    } cases[] = {
        {0, "black", "\033[30m"},          {1, "blue", "\033[34m"},
        {2, "green", "\033[32m"},          {3, "cyan", "\033[36m"},
        {4, "red", "\033[31m"},            {5, "magenta", "\033[35m"},
        {6, "yellow", "\033[33m"},         {7, "grey", "\033[37m"},
        {8, "dark grey", "\033[90m"},      {9, "bright blue", "\033[94m"},
        {10, "bright green", "\033[92m"},  {11, "bright cyan", "\033[96m"},
        {12, "bright red", "\033[91m"},    {13, "bright magenta", "\033[95m"},
        {14, "bright yellow", "\033[93m"}, {15, "bright white", "\033[97m"},
        {0x1E, "background bits ignored", "\033[93m"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(platform::AnsiColourCode(c.attribute), c.code) << c.name;
    }
}

TEST(PlatformFolders, ApplicationDataFolderOrder)
{
    {
        // Both variables are set to show that APPDATA wins; its trailing slash is dropped from the
        // result.
        ScopedEnv appData("APPDATA", "/appdata/");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(platform::GetApplicationDataFolder(), "/appdata");
    }
    {
        ScopedEnv appData("APPDATA", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(platform::GetApplicationDataFolder(), "/xdg");
    }
    {
        ScopedEnv appData("APPDATA", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(platform::GetApplicationDataFolder(), "/home/someone/.config");
        EXPECT_EQ(platform::GetHomeFolder(), "/home/someone");
    }
}

TEST(PlatformFolders, ExecutableFolder)
{
    const std::string folder = platform::GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
}

// The flags line of the mapping that holds address ("VmFlags: ..." of
// /proc/self/smaps); empty when no mapping holds it.
std::string MappingFlags(std::uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long start = 0;
        unsigned long long end = 0;
        // Only the head line of a mapping starts with two hex numbers joined by a dash. The lines
        // of details after it fail this scan and belong to the last head line seen.
        if (std::sscanf(line.c_str(), "%llx-%llx ", &start, &end) == 2) {
            // The end address lies outside the mapping, which is why callers ask for HeapEnd() -
            // 1.
            inside = start <= address && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return std::string();
}

// sbrk(0) returns the current program break without moving it.
std::uintptr_t HeapEnd()
{
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// A holder lays a reserve at the heap's top marked for huge pages ("hg"), and
// Advise marks what the heap grew by; what was allocated stays as it was.
TEST(PlatformHeapHugePages, MarksTheHeapsGrowth)
{
    if (!platform::HeapHugePages::OfferedOnRequest()) {
        GTEST_SKIP() << "this system gives no huge pages on request (or the sanitizer's allocator runs)";
    }
    constexpr size_t kBlock = 256;
    // 512 MiB in blocks of 256 bytes is 2097152 blocks. The bound ends the loop if the heap's end
    // never moves, and the assertion after it then fails.
    constexpr size_t kMostBlocks = (size_t(512) << 20) / kBlock;
    // Declared outside the holder's scope so that the blocks outlive it and their contents can be
    // checked afterwards.
    std::vector<std::unique_ptr<char[]>> blocks;
    {
        platform::HeapHugePages hugePages;
        // A reserve at the heap's top, asked for huge pages before anything
        // writes it.
        EXPECT_NE(MappingFlags(HeapEnd() - 1).find(" hg"), std::string::npos) << MappingFlags(HeapEnd() - 1);
        // Small blocks come from the heap of this (the first) thread: taken
        // until the reserve is used up and the heap grows once.
        const std::uintptr_t before = HeapEnd();
        while (HeapEnd() == before && blocks.size() < kMostBlocks) {
            blocks.push_back(std::make_unique<char[]>(kBlock));
            // The last byte holds the block's number counted from 1, cut to a char; the closing
            // loop expects i + 1 for the same reason.
            blocks.back()[kBlock - 1] = static_cast<char>(blocks.size());
        }
        const std::uintptr_t grown = HeapEnd();
        ASSERT_GT(grown, before);
        // Growth after the holder was made is not marked by itself; this check makes sure the flag
        // found next comes from Advise.
        EXPECT_EQ(MappingFlags(grown - 1).find(" hg"), std::string::npos);
        hugePages.Advise();
        EXPECT_NE(MappingFlags(grown - 1).find(" hg"), std::string::npos) << MappingFlags(grown - 1);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(blocks[i][kBlock - 1], static_cast<char>(i + 1));
    }
}

// Counts the faults served without reading from disk, for the whole process since its start, so
// only the difference of two calls means anything.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// After a holder the allocator works as before it: a large block written and
// freed is taken again from the heap, whose pages are written already, rather
// than mapped afresh (a page fault for each of its pages) every time.
TEST(PlatformHeapHugePages, LeavesTheAllocatorsSettings)
{
    if (QUARVEL_ADDRESS_SANITIZER) {
        GTEST_SKIP() << "the sanitizer's allocator maps large blocks its own way";
    }
    {
        // The holder is gone before the measurement begins, so what counts is the state it leaves
        // behind.
        platform::HeapHugePages hugePages;
        hugePages.Advise();
    }
    constexpr size_t kBlock = size_t(4) << 20;
    constexpr int kRounds = 20;
    const auto pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // With pages of 4096 bytes a 4 MiB block has 1024 pages. Mapping it afresh in all 20 rounds
    // would cost 20480 faults; the limit of four blocks is 4096, which leaves room for the first
    // rounds.
    const long pagesPerBlock = static_cast<long>(kBlock / pageSize);
    const long before = MinorFaults();
    for (int round = 0; round < kRounds; ++round) {
        // volatile keeps the compiler from dropping writes to memory that is freed without being
        // read. One write per page is enough to make the page present.
        auto* block = static_cast<volatile char*>(std::malloc(kBlock));
        ASSERT_NE(block, nullptr);
        for (size_t at = 0; at < kBlock; at += pageSize) {
            block[at] = static_cast<char>(round);
        }
        std::free(const_cast<char*>(block));
    }
    // Mapped afresh every round, the loop takes kRounds * pagesPerBlock faults.
    EXPECT_LT(MinorFaults() - before, 4 * pagesPerBlock);
}

TEST(PlatformLibrary, LoadLookUpUnload)
{
    const std::string path = QUARVEL_TEST_PLUGIN;
    EXPECT_FALSE(platform::IsLibraryLoaded(path));
    std::string error;
    platform::LibraryHandle library = platform::LoadLibrary(path, &error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_TRUE(platform::IsLibraryLoaded(path));
    // The lookup goes by the exact symbol name, so the plugin must export the function under this
    // unmangled name.
    auto answer = reinterpret_cast<int (*)()>(platform::LookUpSymbol(library, "QuarvelTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(platform::LookUpSymbol(library, "NoSuchSymbol"), nullptr);
    EXPECT_TRUE(platform::UnloadLibrary(library));
    // Holds only if the earlier IsLibraryLoaded calls kept no reference of their own, since a
    // library stays loaded until its last reference is released.
    EXPECT_FALSE(platform::IsLibraryLoaded(path));
}

TEST(PlatformLibrary, RefusesBareNamesAndMissingFiles)
{
    std::string error;
    // A name without a slash would send the system loader through its search path, so it is
    // refused and the reason is put into error.
    EXPECT_EQ(platform::LoadLibrary("libQuarvel.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(platform::LoadLibrary("/nonexistent/libQuarvel.so", &error), nullptr);
    // A null handle, as a failed load returns it, is answered with false here and with a null
    // symbol by the lookup.
    EXPECT_FALSE(platform::UnloadLibrary(nullptr));
    EXPECT_EQ(platform::LookUpSymbol(nullptr, "x"), nullptr);
}

} // namespace
