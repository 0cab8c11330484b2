/*
 * Tests reading and writing of text files by line, and the replacement of files by way of a
 * temporary one. Reading runs over fixture files, over generated files laid out around the
 * 4096-byte chunk, and over text held in memory, partly with the same cases for both sources. A
 * replaced target changes only when Close or Commit succeeds; until then the new content lies in a
 * second file of the same folder. Tests that create files use a temporary folder of their own, and
 * several compare its listing at the end to show that nothing is left over.
 */
#include "support/TemporaryFolder.h"
#include "util/AtomicFileWriter.h"
#include "util/LineEnds.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Ends with a slash, so that the tests can append a bare file name.
const std::string kDataDir = std::string(QUARVEL_TEST_DATA_DIR) + "/util/";

// Reads in binary mode, so that CR and the 0x1A byte can be compared as written. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

using TempFolder = testsupport::TemporaryFolder;

// Creates the file or cuts an existing one to the new content. The stream is a temporary that
// closes at the end of the statement, so the bytes can be read by others when the function
// returns.
void WriteBytes(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Lines as an untrimmed read returns them, without their line ends.
struct ReadCase {
    const char* file;
    std::vector<std::string> lines;
};

TEST(TextFileRead, FixtureLines)
{
    // At 5000 characters the line is longer than a chunk of 4096 and has to be joined from two.
    // The letters repeat every 26, and 4096 is no multiple of 26, so a lost or doubled chunk would
    // shift them.
    const std::string longLine = [] {
        std::string text;
        for (int i = 0; i < 5000; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        return text;
    }();
    // The length 5 in the last case keeps the zero byte inside the string; built from the bare
    // literal it would end after "ab".
    const ReadCase cases[] = {
        {"crlf.txt", {"a", "b"}},
        {"lf.txt", {"first line", "  second line  ", "", "last"}},
        {"mixed_no_final_break.txt", {"one", "two", "three"}},
        {"long_line.txt", {"short", longLine, "end"}},
        {"empty.txt", {}},
        {"nul_byte.txt", {"before", std::string("ab\0cd", 5), "after"}},
    };
    for (const ReadCase& c : cases) {
        TextFile file;
        ASSERT_TRUE(file.Open(kDataDir + c.file, false)) << c.file;
        // For the empty file the first read already fails, and this text shows that the failure
        // left the variable alone.
        std::string line = "unchanged";
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_TRUE(file.ReadLine(line, false)) << c.file << " line " << i + 1;
            EXPECT_EQ(line, c.lines[i]) << c.file << " line " << i + 1;
            EXPECT_EQ(file.GetLineCount(), i + 1) << c.file;
        }
        if (c.lines.empty()) {
            EXPECT_EQ(line, "unchanged") << c.file;
        }
        const std::string last = line;
        EXPECT_FALSE(file.ReadLine(line, false)) << c.file;
        EXPECT_EQ(line, last) << c.file << ": the line variable stays as it was";
        // A second read past the end has to fail like the first.
        EXPECT_FALSE(file.ReadLine(line, false)) << c.file;
        EXPECT_TRUE(file.Close()) << c.file;
    }
}

TEST(TextFileRead, ByWidePath)
{
    TextFile file;
    ASSERT_TRUE(file.Open(ToWideString(kDataDir + "crlf.txt"), false));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line, false));
    EXPECT_EQ(line, "a");
    // 0x20AC does not fit in one byte, so this wide path has no byte form. The failed open also
    // leaves the object closed, although crlf.txt was open before.
    EXPECT_FALSE(file.Open(std::wstring(L"/tmp/\x20AC"), false)) << "a unit that is no byte never opens";
    EXPECT_FALSE(file.IsOpen());
}

TEST(TextFileRead, TrimAndPushBack)
{
    TextFile file;
    ASSERT_TRUE(file.Open(kDataDir + "lf.txt", false));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line, true));
    EXPECT_EQ(line, "first line");
    ASSERT_TRUE(file.ReadLine(line, true));
    EXPECT_EQ(line, "second line");
    EXPECT_EQ(file.GetLineCount(), 2u);

    // The pushed-back line is served before the file's third line and passes by both trimming and
    // counting, so the count stays at 2.
    file.PushBackLine("  pushed  ");
    ASSERT_TRUE(file.ReadLine(line, true));
    EXPECT_EQ(line, "  pushed  ") << "a pushed-back line is not trimmed";
    EXPECT_EQ(file.GetLineCount(), 2u) << "nor counted";
    EXPECT_TRUE(file.GetPushedBackLine().empty());

    // The third line is empty and still a successful read: the return value, not the text, tells
    // an empty line from the end.
    ASSERT_TRUE(file.ReadLine(line, true));
    EXPECT_EQ(line, "");
    EXPECT_EQ(file.GetLineCount(), 3u);
}

TEST(TextFileRead, ViewsAndPositions)
{
    TextFile file;
    ASSERT_TRUE(file.Open(kDataDir + "long_line.txt", false));
    // The three lines have 5 + 5000 + 3 = 5008 characters; the other 4 bytes are line ends.
    EXPECT_EQ(file.GetFileSize(), 5012);
    EXPECT_EQ(file.GetPosition(), 0);
    std::string_view view;
    ASSERT_TRUE(file.ReadLineView(view, false));
    EXPECT_EQ(view, "short");
    // The position is the file offset of the chunk in memory, not of the next line, so it is still
    // 0 after "short" was read.
    EXPECT_EQ(file.GetPosition(), 0);
    ASSERT_TRUE(file.ReadLineView(view, true));
    EXPECT_EQ(view.size(), 5000u);
    EXPECT_EQ(file.GetPosition(), 4096) << "the second chunk starts at 4096";
    // A pushed-back line is also served through the view form, again before the rest of the file.
    file.PushBackLine("again");
    ASSERT_TRUE(file.ReadLineView(view, false));
    EXPECT_EQ(view, "again");
    ASSERT_TRUE(file.ReadLineView(view, false));
    EXPECT_EQ(view, "end");
    EXPECT_FALSE(file.ReadLineView(view, false));

    // For an empty file the position is 0 before and after the failed read.
    TextFile empty;
    ASSERT_TRUE(empty.Open(kDataDir + "empty.txt", false));
    EXPECT_EQ(empty.GetPosition(), 0);
    std::string line;
    EXPECT_FALSE(empty.ReadLine(line, false));
    EXPECT_EQ(empty.GetPosition(), 0);
}

TEST(TextFileRead, LinesAcrossChunkBoundaries)
{
    TempFolder folder;
    // CR as the last byte of the first chunk and its LF as the first of the second.
    std::string content = std::string(4094, 'x') + "\r\n" + "tail\r\n";
    // Many short lines over several chunks.
    std::vector<std::string> expected = {std::string(4094, 'x'), "tail"};
    // Even numbers end with LF and odd ones with CR LF, so the two forms alternate across the
    // chunks. The number in the text shows which line was lost or doubled.
    for (int i = 0; i < 3000; ++i) {
        expected.push_back("line " + std::to_string(i));
        content += expected.back() + (i % 2 ? "\r\n" : "\n");
    }
    WriteBytes(folder.Path() / "chunks.txt", content);

    TextFile file;
    ASSERT_TRUE(file.Open((folder.Path() / "chunks.txt").string(), false));
    std::string line;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(file.ReadLine(line, false)) << i;
        // Stops at the first difference, since one lost line would shift each line after it.
        ASSERT_EQ(line, expected[i]) << i;
    }
    EXPECT_FALSE(file.ReadLine(line, false));
    EXPECT_EQ(file.GetLineCount(), expected.size());
}

TEST(TextFileRead, EveryLineEndForm)
{
    // LF, CR LF and CR alone each end a line, also mixed in one file; CR CR LF
    // is a line end followed by an empty line, as other readers of these files
    // take it.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Only a CR directly followed by LF makes a pair. "\r\r\n\n\r" is therefore CR, CR LF, LF, CR,
    // which is four empty lines, and in "a\n\rb" the CR ends an empty line of its own.
    const Case cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"CR without a final one", "a\rb", {"a", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"empty lines", "\r\r\n\n\r", {"", "", "", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"trimmed", "  a \r\t b\t\r", {"a", "b"}},
    };
    for (const Case& c : cases) {
        // Each case runs from memory and from a file, so both sources have to split lines alike.
        for (const bool fromFile : {false, true}) {
            const std::string name = std::string(c.name) + (fromFile ? " (file)" : " (text)");
            TempFolder folder;
            TextFile file;
            if (fromFile) {
                WriteBytes(folder.Path() / "ends.txt", c.text);
                ASSERT_TRUE(file.Open((folder.Path() / "ends.txt").string(), false)) << name;
            } else {
                file.OpenText(c.text);
            }
            std::string line;
            for (size_t i = 0; i < c.lines.size(); ++i) {
                // Trimming is on for each case, but only the last one has blanks that it can
                // remove.
                ASSERT_TRUE(file.ReadLine(line, true)) << name << " line " << i + 1;
                EXPECT_EQ(line, c.lines[i]) << name << " line " << i + 1;
                EXPECT_EQ(file.GetLineCount(), i + 1) << name;
            }
            EXPECT_FALSE(file.ReadLine(line, true)) << name;
            // The failed read at the end must not have raised the count.
            EXPECT_EQ(file.GetLineCount(), c.lines.size()) << name;
        }
    }
}

TEST(TextFileRead, CrLineEndsAcrossChunkBoundaries)
{
    // A CR as the last byte of a chunk is a line end of its own unless the
    // next chunk begins with its LF; a CR as the file's last byte ends the
    // last line.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // 4095 characters fill offsets 0 to 4094, so the byte that follows is the last of the first
    // 4096-byte chunk.
    const std::string x(4095, 'x');
    // In the first case the LF that opens the second chunk belongs to the CR before it; taken
    // alone it would add an empty line. In the last case the second CR opens the chunk and does
    // end an empty line.
    const Case cases[] = {
        {"CR LF split", x + "\r\nb\r", {x, "b"}},
        {"CR at the end of the chunk", x + "\rb\r", {x, "b"}},
        {"CR as the last byte of the file", x + "\r", {x}},
        {"CR CR split", x + "\r\rb", {x, "", "b"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        WriteBytes(folder.Path() / "chunks.txt", c.text);
        TextFile file;
        ASSERT_TRUE(file.Open((folder.Path() / "chunks.txt").string(), false)) << c.name;
        std::string line;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_TRUE(file.ReadLine(line, false)) << c.name << " line " << i + 1;
            EXPECT_EQ(line, c.lines[i]) << c.name << " line " << i + 1;
        }
        EXPECT_FALSE(file.ReadLine(line, false)) << c.name;
        EXPECT_EQ(file.GetLineCount(), c.lines.size()) << c.name;
    }

    // Many short CR lines over several chunks, one line given back on the way.
    std::string content;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        expected.push_back("line " + std::to_string(i));
        content += expected.back() + "\r";
    }
    TempFolder folder;
    WriteBytes(folder.Path() / "cr.txt", content);
    TextFile file;
    ASSERT_TRUE(file.Open((folder.Path() / "cr.txt").string(), false));
    std::string line;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(file.ReadLine(line, false)) << i;
        ASSERT_EQ(line, expected[i]) << i;
        // UnreadLine takes the line off the count and the second read puts it back, so the total
        // after the loop still equals the number of lines.
        if (i == 1000) {
            file.UnreadLine();
            ASSERT_TRUE(file.ReadLine(line, false)) << i;
            ASSERT_EQ(line, expected[i]) << i;
        }
    }
    EXPECT_FALSE(file.ReadLine(line, false));
    EXPECT_EQ(file.GetLineCount(), expected.size());
}

TEST(TextFileRead, LinesOfRandomTextsAgreeWithAPlainSplit)
{
    // Texts of a few chunks, dense in CR and LF (so that they meet every
    // chunk boundary), read from a file and from memory, against a split
    // that takes CR LF, then CR, then LF as a line end, byte by byte.
    auto plainSplit = [](const std::string& text) {
        // The reference result: simple enough to check by eye and independent of chunks. Text
        // after the last line end counts as a line only if there is some, so "a\n" gives one line
        // and not two.
        std::vector<std::string> lines;
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                lines.push_back(line);
                line.clear();
                // Steps over the LF of a pair, so that it does not end a second, empty line.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
            } else {
                line += text[i];
            }
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        return lines;
    };
    // The fixed seed makes each run produce the same texts, so a failing round can be repeated.
    uint32_t seed = 1979;
    auto next = [&seed] {
        // The unsigned product wraps at 32 bits, which is well defined. The upper half is returned
        // because the low bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    TempFolder folder;
    const fs::path path = folder.Path() / "random.txt";
    for (int round = 0; round < 20; ++round) {
        // Three whole chunks and 0 to 999 bytes more, so the last chunk is mostly a partial one.
        std::string text(3 * TextFile::kChunkSize + next() % 1000, 'x');
        // Ranges from 2 to 201. At 2 the text consists of CR and LF alone; at 201 about one byte
        // in a hundred ends a line.
        const uint32_t density = 2 + next() % 200;
        for (char& c : text) {
            const uint32_t r = next() % density;
            c = r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>('a' + next() % 26);
        }
        const std::vector<std::string> expected = plainSplit(text);
        WriteBytes(path, text);
        for (const bool fromFile : {false, true}) {
            TextFile file;
            if (fromFile) {
                ASSERT_TRUE(file.Open(path.string(), false));
            } else {
                file.OpenText(text);
            }
            std::vector<std::string> lines;
            std::string line;
            while (file.ReadLine(line, false)) {
                lines.push_back(line);
            }
            // Compares the whole list at once, which covers the number of lines as well as their
            // text.
            ASSERT_EQ(lines, expected) << "round " << round << (fromFile ? " (file)" : " (text)");
            EXPECT_EQ(file.GetLineCount(), expected.size()) << "round " << round;
        }
    }
}

TEST(TextFileRead, LineEndScanAgreesWithTheByteByByteScan)
{
    // Random bytes, rich in CR and LF, at every alignment and length.
    uint32_t seed = 79;
    // Unlike the generator above, this one returns the top 8 bits, so r is a byte value from 0 to
    // 255.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    std::string text(300, ' ');
    for (int round = 0; round < 200; ++round) {
        for (char& c : text) {
            const uint32_t r = next();
            // The values 0 to 7 turn into CR or LF, and 10 and 13 are LF and CR by themselves, so
            // about one byte in 26 is a line end. Values above 127 are kept, so bytes with the top
            // bit set are scanned too.
            c = r < 4 ? '\r' : r < 8 ? '\n' : static_cast<char>(r);
        }
        // Forty starts in a row meet each alignment up to 32 bytes, wherever the string's buffer
        // lies.
        for (size_t begin = 0; begin < 40; ++begin) {
            // Lengths run 0, 7, 14 and so on. As 7 is odd, they pass through each remainder of a
            // division by 8, 16 or 32, and the first range is empty.
            for (size_t end = begin; end <= text.size(); end += 7) {
                const char* from = text.data() + begin;
                const char* to = text.data() + end;
                // Compares the returned pointers, so the two scans also have to agree on what they
                // return for a range without a line end.
                ASSERT_EQ(line_ends::Find(from, to), line_ends::FindScalar(from, to))
                    << "round " << round << " [" << begin << ", " << end << ")";
            }
        }
    }
}

TEST(TextFileRead, ReopenStartsAfresh)
{
    TextFile file;
    ASSERT_TRUE(file.Open(kDataDir + "lf.txt", false));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line, false));
    file.PushBackLine("stale");
    // Opens a second file without a Close in between. Neither the pushed-back "stale" nor the old
    // line count may carry over.
    ASSERT_TRUE(file.Open(kDataDir + "crlf.txt", false));
    EXPECT_EQ(file.GetLineCount(), 0u);
    ASSERT_TRUE(file.ReadLine(line, false));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(file.ReadLine(line, false));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(file.ReadLine(line, false));
}

TEST(TextFileRead, UnreadLineGivesBackTheLineJustRead)
{
    TextFile file;
    ASSERT_TRUE(file.Open(kDataDir + "lf.txt", false));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line, false));
    ASSERT_TRUE(file.ReadLine(line, true));
    EXPECT_EQ(line, "second line");
    // The line was read trimmed but is given back in its raw form: the view read below asks for no
    // trimming and gets the blanks again.
    file.UnreadLine();
    EXPECT_EQ(file.GetLineCount(), 1u);
    file.UnreadLine();
    EXPECT_EQ(file.GetLineCount(), 1u) << "one line can be given back";
    std::string_view view;
    ASSERT_TRUE(file.ReadLineView(view, false));
    EXPECT_EQ(view, "  second line  ") << "read again as the new read asks";
    EXPECT_EQ(file.GetLineCount(), 2u) << "and counted again";

    // Reading a pushed-back line does not raise the count, so giving it back must not lower it,
    // and the count stays at 2 throughout.
    file.PushBackLine("pushed");
    ASSERT_TRUE(file.ReadLine(line, false));
    file.UnreadLine();
    ASSERT_TRUE(file.ReadLineView(view, false));
    EXPECT_EQ(view, "pushed") << "a pushed-back line comes back as such";
    EXPECT_EQ(file.GetLineCount(), 2u);

    ASSERT_TRUE(file.ReadLine(line, false));
    ASSERT_TRUE(file.ReadLine(line, false));
    EXPECT_EQ(line, "last");
    // The failed read also drops the line that could be given back; otherwise "last" would come
    // out a second time.
    EXPECT_FALSE(file.ReadLine(line, false));
    file.UnreadLine();
    EXPECT_FALSE(file.ReadLine(line, false)) << "after the end nothing is given back";

    TextFile noFinalBreak;
    ASSERT_TRUE(noFinalBreak.Open(kDataDir + "mixed_no_final_break.txt", false));
    for (const char* expected : {"one", "two", "three"}) {
        ASSERT_TRUE(noFinalBreak.ReadLine(line, false)) << expected;
        EXPECT_EQ(line, expected);
    }
    // Given back before any read has failed, so the line is still available although the file ends
    // right behind it.
    noFinalBreak.UnreadLine();
    ASSERT_TRUE(noFinalBreak.ReadLine(line, false)) << "the last line without a line feed comes back too";
    EXPECT_EQ(line, "three");
    EXPECT_EQ(noFinalBreak.GetLineCount(), 3u);
    EXPECT_FALSE(noFinalBreak.ReadLine(line, false));
}

TEST(TextFileRead, TextHeldInMemory)
{
    TextFile file;
    // The explicit length of 12 takes in the zero byte and the "d" behind it, which a plain
    // literal would lose.
    file.OpenText(std::string("a\r\n  b \n\nc\0d", 12));
    // IsOpen speaks of files only: it is false here although lines can be read.
    EXPECT_FALSE(file.IsOpen());
    std::string line;
    for (const std::string& expected : {std::string("a"), std::string("b"), std::string(), std::string("c\0d", 3)}) {
        ASSERT_TRUE(file.ReadLine(line, true)) << expected;
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(file.GetLineCount(), 4u);
    EXPECT_FALSE(file.ReadLine(line, true));

    file.OpenText("first\nsecond\n");
    ASSERT_TRUE(file.ReadLine(line, false));
    // Close returns false because there is no file to close, yet it still drops the text, so
    // "second" is no longer read.
    EXPECT_FALSE(file.Close()) << "no file was open";
    EXPECT_FALSE(file.ReadLine(line, false)) << "Close ends the text";
    ASSERT_TRUE(file.Open(kDataDir + "crlf.txt", false));
    ASSERT_TRUE(file.ReadLine(line, false));
    EXPECT_EQ(line, "a");
}

TEST(TextFileRead, LineLongerThanTheLimitStopsTheReading)
{
    // Of a line longer than the limit only its start is kept, its length is
    // counted up to its line feed, and nothing after it is read.
    struct Case {
        const char* name;
        std::string text;
        uint64_t length; // of the long line; 0: every line is read
    };
    // The 150 's' and the filler 'x' show below exactly where the kept start was cut.
    const std::string start(150, 's');
    const std::string exact(1000, 'e');
    // The expected length is 150 + 10000 = 10150. Before an LF the CR counts as part of the long
    // line, which gives 10151, while a CR that ends the line alone does not count. A line of
    // exactly 1000 is still read, and its CR LF is not held against the limit.
    const Case cases[] = {
        {"line feed", "a\n" + start + std::string(10000, 'x') + "\nafter\n", 10150},
        {"CR LF", "a\r\n" + start + std::string(10000, 'x') + "\r\nafter\r\n", 10151},
        {"last line", "a\n" + start + std::string(10000, 'x'), 10150},
        {"at the limit", "a\r\n" + exact + "\r\n" + exact, 0},
        {"CR", "a\r" + start + std::string(10000, 'x') + "\rafter\r", 10150},
        {"CR at the limit", "a\r" + exact + "\r" + exact + "\r", 0},
        // The rest of a long line is counted in chunks of 64 KiB after the
        // first 4 KiB: here its CR is the last byte of such a chunk.
        {"CR LF across a counting chunk", "a\r" + start + std::string(69479, 'x') + "\r\nafter\r\n", 69630},
        {"CR across a counting chunk", "a\r" + start + std::string(69479, 'x') + "\rafter\r", 69629},
    };
    for (const Case& c : cases) {
        for (const bool fromFile : {false, true}) {
            TempFolder folder;
            const fs::path path = folder.Path() / "long.txt";
            TextFile file;
            // Set before the text is opened; the limit stays in force through Open and OpenText.
            file.SetLineLimit(1000);
            if (fromFile) {
                WriteBytes(path, c.text);
                ASSERT_TRUE(file.Open(path.string(), false));
            } else {
                file.OpenText(c.text);
            }
            std::string line;
            ASSERT_TRUE(file.ReadLine(line, false)) << c.name;
            EXPECT_EQ(line, "a") << c.name;
            // Here both lines of exactly 1000 characters have to come through, and no long line
            // may be reported.
            if (c.length == 0) {
                EXPECT_TRUE(file.ReadLine(line, false)) << c.name;
                EXPECT_TRUE(file.ReadLine(line, false)) << c.name;
                EXPECT_EQ(line, exact) << c.name;
                EXPECT_EQ(file.GetLongLine(), nullptr) << c.name;
                continue;
            }
            // To the caller this looks like the end of the text; GetLongLine tells the two apart,
            // as it is null unless a long line stopped the reading.
            EXPECT_FALSE(file.ReadLine(line, false)) << c.name;
            EXPECT_EQ(line, "a") << c.name << ": the line is left as it was";
            const TextFile::LongLine* longLine = file.GetLongLine();
            ASSERT_NE(longLine, nullptr) << c.name;
            EXPECT_EQ(longLine->number, 2u) << c.name;
            EXPECT_EQ(longLine->length, c.length) << c.name << (fromFile ? " (file)" : " (text)");
            // The kept start is 200 bytes long, 150 's' and 50 'x', however long the line is.
            EXPECT_EQ(longLine->start, start + std::string(50, 'x')) << c.name;
            std::string_view view;
            EXPECT_FALSE(file.ReadLineView(view, false)) << c.name << ": reading stays stopped";
            // A new open reads again.
            file.OpenText("b\n");
            EXPECT_EQ(file.GetLongLine(), nullptr) << c.name;
            EXPECT_TRUE(file.ReadLine(line, false)) << c.name;
        }
    }
    // An object whose limit was never set has the default one.
    EXPECT_EQ(TextFile().GetLineLimit(), TextFile::kDefaultLineLimit);
}

TEST(TextFileRead, ClosedAndMissing)
{
    TextFile file;
    std::string line = "x";
    // Nothing was opened yet, so reading, closing and filling the buffer have to fail quietly and
    // leave the line alone.
    EXPECT_FALSE(file.ReadLine(line, false));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Open(kDataDir + "does-not-exist.txt", false));
    EXPECT_FALSE(file.FillBuffer());
    EXPECT_EQ(line, "x");
}

TEST(TextFileWrite, LinesEndWithCrLf)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "out.txt";
    TextFile file;
    ASSERT_TRUE(file.Open(path.string(), true));
    file.WriteLine("VERSION \"\"");
    file.WriteLine("");
    file.Write("no break");
    file.WriteEndOfFile();
    EXPECT_FALSE(file.HasWriteError());
    EXPECT_TRUE(file.Close());
    // WriteLine adds CR LF, also after an empty text, while Write adds nothing and WriteEndOfFile
    // adds the single byte 0x1A. The file is read only after Close, when buffered output has been
    // written out.
    EXPECT_EQ(ReadAll(path), "VERSION \"\"\r\n\r\nno break\x1A");

    // Once closed, a write is dropped without effect, and Close returns false because nothing is
    // open.
    file.WriteLine("ignored on a closed file");
    EXPECT_FALSE(file.Close());
}

TEST(TextFileWrite, WriteErrorsAreStickyAndReportedByClose)
{
    // On Linux each write to this device fails for lack of space, which gives a write error
    // without filling a disk.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    TextFile small;
    ASSERT_TRUE(small.Open(std::string("/dev/full"), true));
    // So short a text waits in the buffer, so the error first appears when Close writes it out. A
    // caller that skips the result of Close would miss it.
    small.WriteLine("fits in the stdio buffer; the flush fails");
    EXPECT_FALSE(small.Close());
    EXPECT_FALSE(small.GetError().empty());

    TextFile large;
    ASSERT_TRUE(large.Open(std::string("/dev/full"), true));
    // One MiB does not fit in the buffer, so the device is reached at once and the error is
    // visible before Close.
    large.WriteLine(std::string(1 << 20, 'x'));
    EXPECT_TRUE(large.HasWriteError());
    // Later writes do not clear the error, and Close still reports the first failure.
    large.WriteLine("skipped");
    EXPECT_FALSE(large.Close());
    EXPECT_NE(large.GetError().find("write failed"), std::string::npos) << large.GetError();
}

TEST(TextFileWrite, ReplacingWritesOnlyOnClose)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "network.dbc";
    WriteBytes(path, "old content");

    TextFile file;
    ASSERT_TRUE(file.OpenReplacing(ToWideString(path.string())));
    file.WriteLine("new content");
    EXPECT_EQ(ReadAll(path), "old content") << "the target is untouched while writing";
    // The second name is the temporary file, which lies beside the target while the writing goes
    // on.
    EXPECT_EQ(folder.Names().size(), 2u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(path), "new content\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"network.dbc"});
}

TEST(TextFileWrite, ReplacingWithoutCloseKeepsTheOldFile)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "network.dbc";
    WriteBytes(path, "old content");
    {
        // The object goes out of scope without Close. Its destructor has to remove the temporary
        // file and leave the target alone, so an abandoned write never replaces anything.
        TextFile file;
        ASSERT_TRUE(file.OpenReplacing(path.string()));
        file.WriteLine("half written");
    }
    EXPECT_EQ(ReadAll(path), "old content");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"network.dbc"});
}

TEST(TextFileWrite, ReplacingInMissingFolderFails)
{
    TempFolder folder;
    TextFile file;
    // The missing folder is not created; the open fails at once instead of at Close.
    EXPECT_FALSE(file.OpenReplacing((folder.Path() / "missing" / "x.dbc").string()));
    EXPECT_FALSE(file.GetError().empty());
    EXPECT_FALSE(file.IsOpen());
}

TEST(AtomicFileWriter, CommitReplacesAndKeepsPermissions)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "work.xzel";
    WriteBytes(path, "old");
    // The target is replaced by a new file, so these permissions have to be carried over from the
    // old one.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    EXPECT_EQ(writer.GetTargetPath(), path.string());
    EXPECT_TRUE(writer.Write("new "));
    // Write and the stdio stream from GetFile share one output, so the two parts land in the order
    // of the calls.
    std::fputs("via stdio", writer.GetFile());
    EXPECT_TRUE(writer.Commit()) << writer.GetError();
    EXPECT_EQ(ReadAll(path), "new via stdio");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"work.xzel"});
    EXPECT_FALSE(writer.Commit()) << "nothing open any more";
}

TEST(AtomicFileWriter, NewFileAndDiscard)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "new.ldf";
    {
        // Destroyed without Commit, the writer leaves neither a temporary file nor an empty target
        // behind.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(path.string()));
        writer.Write("never committed");
    }
    EXPECT_TRUE(folder.Names().empty());

    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(ToWideString(path.string())));
    writer.Write("committed");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadAll(path), "committed");

    // A writer can be opened again after Commit. Discard then drops the new text and keeps what
    // was committed before.
    ASSERT_TRUE(writer.Open(path.string()));
    writer.Write("discarded");
    writer.Discard();
    EXPECT_EQ(ReadAll(path), "committed");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.ldf"});
}

TEST(AtomicFileWriter, SymbolicLinkReplacesItsTarget)
{
    TempFolder folder;
    WriteBytes(folder.Path() / "real.dbc", "old");
    fs::create_symlink(folder.Path() / "real.dbc", folder.Path() / "link.dbc");
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open((folder.Path() / "link.dbc").string()));
    writer.Write("new");
    ASSERT_TRUE(writer.Commit());
    // The link is followed and the file behind it replaced. Replacing the path as given would turn
    // the link into a regular file and leave real.dbc with its old content.
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.dbc"));
    EXPECT_EQ(ReadAll(folder.Path() / "real.dbc"), "new");
}

TEST(AtomicFileWriter, RefusedTargets)
{
    TempFolder folder;
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.Open(std::string()));
    EXPECT_FALSE(writer.Open(folder.Path().string()));
    EXPECT_NE(writer.GetError().find("directory"), std::string::npos) << writer.GetError();
    EXPECT_FALSE(writer.Open((folder.Path() / "no" / "such.txt").string()));
    EXPECT_FALSE(writer.Open(std::wstring(L"/tmp/\x20AC.txt")));
    // After a failed open there is nothing to write to, so Write reports failure.
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_TRUE(folder.Names().empty());
}

TEST(AtomicFileWriter, ReadOnlyTargetIsKept)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "locked.ldf";
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    AtomicFileWriter writer;
    // On POSIX systems a rename over a file needs write permission on the folder, not on the file
    // itself, so a read-only target has to be refused explicitly.
    EXPECT_FALSE(writer.Open(path.string()));
    EXPECT_EQ(writer.GetError(), "cannot replace " + path.string() + ": the file is read-only");
    EXPECT_EQ(writer.GetErrorNumber(), EACCES);
    EXPECT_FALSE(writer.IsOpen());
    // OpenReplacing gives the same text as the writer for the same refusal.
    TextFile text;
    EXPECT_FALSE(text.OpenReplacing(path.string()));
    EXPECT_EQ(text.GetError(), "cannot replace " + path.string() + ": the file is read-only");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"locked.ldf"});
}

TEST(AtomicFileWriter, TargetMadeReadOnlyBeforeCommitIsKept)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "work.xzel";
    WriteBytes(path, "old");
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    writer.Write("new");
    // The target was writable at Open, so only a second check in Commit can notice the change. The
    // failed Commit also removes the temporary file.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.GetError(), "cannot replace " + path.string() + ": the file is read-only");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"work.xzel"});
}

// Nothing but a regular file is replaced: a FIFO or a socket (also behind a
// symbolic link) stays as it was and no temporary file is left; the reason
// names the target.
TEST(AtomicFileWriter, TargetsThatAreNoRegularFilesAreKept)
{
    TempFolder folder;
    const fs::path fifo = folder.Path() / "pipe";
    // Owner read and write are granted, so the refusal below is due to the kind of file and not to
    // its permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = folder.Path() / "socket";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is an array of fixed size. A path that does not fit with its closing zero would be
    // cut by snprintf and the socket bound elsewhere.
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(fifo, folder.Path() / "link");
    const struct {
        const char* name;
        fs::path target;
        fs::path shown;  // the path the reason names
    } cases[] = {{"FIFO", fifo, fifo},
                 {"socket", socketPath, socketPath},
                 {"link to a FIFO", folder.Path() / "link", fifo}};
    for (const auto& c : cases) {
        AtomicFileWriter writer;
        EXPECT_FALSE(writer.Open(c.target.string())) << c.name;
        EXPECT_EQ(writer.GetError(), "cannot replace " + c.shown.string() + ": not a regular file") << c.name;
        EXPECT_EQ(writer.GetReason(), "not a regular file") << c.name;
        TextFile text;
        EXPECT_FALSE(text.OpenReplacing(c.target.string())) << c.name;
        EXPECT_EQ(text.GetError(), "cannot replace " + c.shown.string() + ": not a regular file") << c.name;
    }
    // Closing the descriptor does not remove the socket's entry, so it can still be checked below.
    close(listener);
    // A FIFO that takes the target's place while the file is written is kept too.
    const fs::path late = folder.Path() / "late.dbc";
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(late.string()));
    writer.Write("new");
    // mkfifo fails if the name exists, so its success also shows that Open and Write have not
    // created the target yet.
    ASSERT_EQ(mkfifo(late.c_str(), 0600), 0);
    // The kind of the target is checked again at Commit; the check in Open found no file there.
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.GetError(), "cannot replace " + late.string() + ": not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_fifo(late));
    EXPECT_TRUE(fs::is_socket(socketPath));
    // The names are expected in alphabetical order, and a leftover temporary file would appear as
    // a fifth.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"late.dbc", "link", "pipe", "socket"}));
}

// The reasons of failed writes name the target, never the temporary file.
TEST(AtomicFileWriter, ReasonsNameTheTarget)
{
    TempFolder folder;
    const fs::path missing = folder.Path() / "no" / "such.txt";
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.Open(missing.string()));
    // GetError puts the action and the target in front of the reason, and GetReason returns the
    // last part alone. The path is the one asked for, although what is missing is its folder "no".
    EXPECT_EQ(writer.GetError(), "cannot write " + missing.string() + ": No such file or directory");
    EXPECT_EQ(writer.GetReason(), "No such file or directory");
    EXPECT_EQ(writer.GetErrorNumber(), ENOENT);
    EXPECT_FALSE(writer.Open(folder.Path().string()));
    EXPECT_EQ(writer.GetReason(), "Is a directory");
    EXPECT_FALSE(writer.Open(std::string()));
    EXPECT_EQ(writer.GetReason(), "empty path");
}

// Read opens take only regular files and never wait on a FIFO; the reasons
// are the system's texts.
TEST(TextFileRead, OnlyRegularFilesOpen)
{
    TempFolder folder;
    const fs::path fifo = folder.Path() / "pipe";
    // No process opens the other end, so a blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {{"FIFO", fifo.string(), "not a regular file"},
                 {"folder", folder.Path().string(), "Is a directory"},
                 {"missing file", (folder.Path() / "missing.dbc").string(), "No such file or directory"},
                 {"empty path", "", "empty path"}};
    for (const auto& c : cases) {
        TextFile file;
        EXPECT_FALSE(file.Open(c.path, false)) << c.name;
        // A failed read open gives the bare reason without the path, unlike the writer's GetError,
        // so a caller has to name the file itself.
        EXPECT_EQ(file.GetError(), c.reason) << c.name;
    }
}

} // namespace
