/*
 * Checks the lexer, the line reader and the stopwatch against texts and times whose results are
 * known beforehand. The lexer tests pass each character together with its successor and compare
 * the states or tokens that come back; a random test holds the lexer's two stepping methods to the
 * same states. The reader tests write a small file and read it back, comparing each line with its
 * code part and its comment part. Lexer state lives on between calls, which lets comments and
 * strings span lines, so a test that needs a clean start makes a new lexer.
 */
#include "util/LineReader.h"
#include "util/Platform.h"
#include "util/SourceLexer.h"
#include "util/Stopwatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One letter per reported state, so a whole line's states read as a word.
char StateLetter(uint32_t state)
{
    // A state without a letter of its own becomes '?', which no expected word contains, so it
    // fails the comparison instead of passing unseen.
    switch (state) {
    case 0:
    case SourceLexer::CodeState: return 'c';
    case SourceLexer::StringState: return 's';
    case SourceLexer::BlockCommentState: return 'b';
    case SourceLexer::LineCommentState: return 'l';
    case SourceLexer::CharState: return 'q';
    case SourceLexer::TemplateState: return 't';
    default: return '?';
    }
}

// The lexer is not reset here, so a second call goes on in the state the first one left. The last
// character gets '\0' as its successor, so a marker split over two calls is never offered as a
// pair.
std::string States(SourceLexer& lexer, const std::string& text)
{
    std::string letters;
    for (size_t i = 0; i < text.size(); ++i) {
        letters += StateLetter(lexer.PutChar(text[i], i + 1 < text.size() ? text[i + 1] : '\0'));
    }
    return letters;
}

// states holds one letter per byte of text, so both must have the same length.
struct LexCase {
    const char* name;
    std::string text;
    std::string states;
    uint32_t mode;
};

TEST(SourceLexer, StatesPerCharacter)
{
    const LexCase cases[] = {
        {"plain code", "a = b;", "cccccc", 1},
        {"line comment", "x; // c\n", "ccclllll", 1},
        {"line comment ends at line feed", "a//b\nc", "cllllc", 1},
        {"block comment", "a /* b */ c", "ccbbbbbbbcc", 1},
        {"division is code", "a / b", "ccccc", 1},
        {"slashes in a string", "\"a//b\" c", "sssssscc", 1},
        {"block marker in a string", "\"/*\" x", "sssscc", 1},
        {"escaped quote", "\"a\\\"b\" c", "sssssscc", 1},
        {"escaped backslash", "\"a\\\\\" c", "ssssscc", 1},
        {"char literal", "'\"' x", "qqqcc", 1},
        {"escaped char literal", "'\\'' x", "qqqqcc", 1},
        {"comment markers in a char literal", "'/' / 'x'", "qqqcccqqq", 1},
        {"template text mode 2", "a?>b<?c", "ctttccc", 2},
        {"no template text in mode 1", "a?>b", "cccc", 1},
    };
    for (const LexCase& c : cases) {
        SourceLexer lexer;
        lexer.SetMode(c.mode);
        EXPECT_EQ(States(lexer, c.text), c.states) << c.name;
    }
}

TEST(SourceLexer, StateRunsOnAcrossLines)
{
    SourceLexer lexer;
    EXPECT_EQ(States(lexer, "a /* b\n"), "ccbbbbb");
    EXPECT_EQ(lexer.GetState(), SourceLexer::BlockCommentState);
    EXPECT_EQ(States(lexer, "c */ d"), "bbbbcc");
    // A string runs past the line feed too: the feed itself is s, and the next text stays s up to
    // and including its closing quote.
    EXPECT_EQ(States(lexer, "CM_ \"text\n"), "ccccssssss");
    EXPECT_EQ(States(lexer, "more\";"), "sssssc");
    lexer.Reset();
    EXPECT_EQ(lexer.GetState(), SourceLexer::CodeState);
}

// Advance, the state-only step, against PutChar on random texts made of the
// characters that matter to the lexer, in both modes.
TEST(SourceLexer, AdvanceGivesThePutCharStates)
{
    static const char alphabet[] = "/*?<>\"'\\#\n\r a1;{}";
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so a failure comes back on the next run.
    // The product wraps modulo 2^32, and the result is taken from bits 16 to 30 because the low
    // bits of such a generator repeat in short cycles.
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (uint32_t mode : {1u, 2u}) {
        for (int round = 0; round < 400; ++round) {
            std::string text;
            const size_t length = 1 + random() % 64;
            for (size_t i = 0; i < length; ++i) {
                text += alphabet[random() % (sizeof alphabet - 1)];
            }
            SourceLexer full;
            SourceLexer fast;
            full.SetMode(mode);
            fast.SetMode(mode);
            for (size_t i = 0; i < text.size(); ++i) {
                const char next = i + 1 < text.size() ? text[i + 1] : '\0';
                const uint32_t expected = full.PutChar(text[i], next);
                // ASSERT stops at the first difference; the characters after it would only report
                // its consequences.
                ASSERT_EQ(fast.Advance(text[i], next), expected) << "mode " << mode << " at " << i << " of " << text;
                ASSERT_EQ(fast.GetState(), full.GetState()) << text;
                ASSERT_EQ(fast.IsPreprocessorLine(), full.IsPreprocessorLine()) << text;
            }
        }
    }
}

// Collects completed tokens as they are reported, skipping empty ones. The token still being built
// when the text ends has no later character to complete it, so it is fetched with GetCurrentToken
// after the loop.
std::vector<std::string> Tokens(const std::string& text)
{
    SourceLexer lexer;
    std::vector<std::string> tokens;
    for (size_t i = 0; i < text.size(); ++i) {
        lexer.PutChar(text[i], i + 1 < text.size() ? text[i + 1] : '\0');
        if (lexer.IsTokenComplete() && !lexer.GetCompletedToken().empty()) {
            tokens.push_back(lexer.GetCompletedToken());
        }
    }
    if (!lexer.GetCurrentToken().empty()) {
        tokens.push_back(lexer.GetCurrentToken());
    }
    return tokens;
}

TEST(SourceLexer, TokenBoundaries)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(Tokens("a(b)"), (List{"a", "(", "b", ")"}));
    EXPECT_EQ(Tokens("x=12;"), (List{"x", "=", "12", ";"}));
    EXPECT_EQ(Tokens("f(\"s t\");"), (List{"f", "(", "\"s t\"", ")", ";"}));
    EXPECT_EQ(Tokens("a<>b"), (List{"a", "<", ">", "b"}));
    // The line feed that ends a line comment starts the next token.
    EXPECT_EQ(Tokens("x // c\ny"), (List{"x", " ", "// c", "\ny"}));
}

class LineReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing a file.
        path_ = fs::temp_directory_path() / ("quarvel-linereader-" + std::to_string(getpid()) + ".ldf");
    }
    void TearDown() override { fs::remove(path_); }

    void Open(const std::string& content)
    {
        // Binary mode keeps CR and LF as the test wrote them. The stream is a temporary, destroyed
        // at the end of this statement, so the text is flushed and the file closed before the
        // reader opens it.
        std::ofstream(path_, std::ios::binary) << content;
        ASSERT_TRUE(reader_.Open(path_.string()));
    }

    struct LineCase {
        std::string line;
        std::string code;
        std::string comment;
    };

    // Reads the lines of the open file: each with its number, its code and
    // its comment part, and nothing after them.
    void ExpectLines(const std::vector<LineCase>& expected)
    {
        std::string line;
        LineReader::Parts parts;
        for (size_t i = 0; i < expected.size(); ++i) {
            // The third argument trims blanks; the fourth, off here, extends the trimming of the
            // code part to high bytes.
            ASSERT_TRUE(reader_.ReadLine(line, parts, true, false)) << "line " << i + 1;
            EXPECT_EQ(reader_.GetLineNumber(), i + 1);
            EXPECT_EQ(line, expected[i].line) << "line " << i + 1;
            EXPECT_EQ(parts.first, expected[i].code) << "line " << i + 1;
            EXPECT_EQ(parts.second, expected[i].comment) << "line " << i + 1;
        }
        EXPECT_FALSE(reader_.ReadLine(line, parts, true, false));
        // A read past the end clears both parts but leaves the last line's text in line, so only
        // the return value tells that nothing was read.
        if (!expected.empty()) {
            EXPECT_EQ(line, expected.back().line);
        }
        EXPECT_TRUE(parts.first.empty());
        EXPECT_TRUE(parts.second.empty());
    }

    fs::path path_;
    LineReader reader_;
};

TEST_F(LineReaderTest, CodeAndCommentParts)
{
    Open("Nodes { // the nodes\r\n"
         "  Master: ECU, 5 ms; /* block\n"
         "still comment\n"
         "end */ Slave; \n"
         "  \"a // b\" x\n");
    ExpectLines({
        {"Nodes { // the nodes", "Nodes {", "// the nodes\r\n"},
        {"Master: ECU, 5 ms; /* block", "Master: ECU, 5 ms;", "/* block\r\n"},
        {"still comment", "", "still comment\r\n"},
        {"end */ Slave;", "Slave;", "end */"},
        {"\"a // b\" x", "\"a // b\" x", ""},
    });
}

TEST_F(LineReaderTest, CrLineEndsEndLinesAndLineComments)
{
    // A file whose lines end in CR alone is split as one with CR LF: a line
    // comment ends with its line, a block comment runs on over lines.
    Open("Nodes { // the nodes\r"
         "  Master: ECU, 5 ms; /* block\r"
         "still comment\r"
         "end */ Slave; \r"
         "\r"
         "  \"a // b\" x");
    ExpectLines({
        {"Nodes { // the nodes", "Nodes {", "// the nodes\r\n"},
        {"Master: ECU, 5 ms; /* block", "Master: ECU, 5 ms;", "/* block\r\n"},
        {"still comment", "", "still comment\r\n"},
        {"end */ Slave;", "Slave;", "end */"},
        {"", "", ""},
        {"\"a // b\" x", "\"a // b\" x", ""},
    });
}

TEST_F(LineReaderTest, UntrimmedCodeKeepsTheBlankBeforeTheComment)
{
    Open("  code // note\n");
    std::string line;
    LineReader::Parts parts;
    ASSERT_TRUE(reader_.ReadLine(line, parts, false, false));
    EXPECT_EQ(line, "  code // note");
    EXPECT_EQ(parts.first, "  code ");
    EXPECT_EQ(parts.second, "// note\r\n");
}

TEST_F(LineReaderTest, TrimBothRemovesHighBytes)
{
    Open("\xA0 name\xE4 // x\nname\xE4\n");
    std::string line;
    LineReader::Parts parts;
    ASSERT_TRUE(reader_.ReadLine(line, parts, true, true));
    EXPECT_EQ(parts.first, "name");
    // The wide trim is off for this read, so the trailing high byte stays, where the first read
    // removed the same byte.
    ASSERT_TRUE(reader_.ReadLine(line, parts, true, false));
    EXPECT_EQ(parts.first, "name\xE4");
}

TEST_F(LineReaderTest, WideTrimLeavesTheCommentPartWhole)
{
    Open("\xE4 Nodes { /* open\n \xE4 still */ \xE4\n");
    std::string line;
    LineReader::Parts parts;
    ASSERT_TRUE(reader_.ReadLine(line, parts, true, true));
    EXPECT_EQ(line, "\xE4 Nodes { /* open");
    EXPECT_EQ(parts.first, "Nodes {");
    EXPECT_EQ(parts.second, "/* open\r\n");
    ASSERT_TRUE(reader_.ReadLine(line, parts, true, true));
    // Only the blank in front is gone from the whole line; its high bytes stay at both ends, since
    // the wide trim works on the code part alone.
    EXPECT_EQ(line, "\xE4 still */ \xE4");
    EXPECT_EQ(parts.first, "") << "blanks and high bytes alone are trimmed away";
    EXPECT_EQ(parts.second, "\xE4 still */");
}

TEST_F(LineReaderTest, LastLineWithoutLineFeedIsCounted)
{
    Open("a\nb");
    std::string line;
    LineReader::Parts parts;
    ASSERT_TRUE(reader_.ReadLine(line, parts, true, true));
    ASSERT_TRUE(reader_.ReadLine(line, parts, true, true));
    EXPECT_EQ(line, "b");
    EXPECT_EQ(reader_.GetLineNumber(), 2u);
    EXPECT_FALSE(reader_.ReadLine(line, parts, true, true));
}

// The text file and the lexer that every line reader starts from.
TEST(LineReader, PartsStartEmpty)
{
    TextFile file;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetLineCount(), 0u);
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetPushedBackLine(), "");
    SourceLexer lexer;
    EXPECT_EQ(lexer.GetState(), SourceLexer::CodeState);
    EXPECT_EQ(lexer.GetCurrentToken(), "");
    EXPECT_GE(lexer.GetCurrentToken().capacity(), 1024u);
    LineReader reader;
    EXPECT_EQ(reader.GetLineNumber(), 0u);
    EXPECT_FALSE(reader.GetTextFile().IsOpen());
}

TEST(LineReader, MissingFile)
{
    LineReader reader;
    EXPECT_FALSE(reader.Open(std::wstring(L"/nonexistent/quarvel/file.ldf")));
    std::string line = "x";
    LineReader::Parts parts;
    // Without an open file ReadLine fails and leaves both the caller's line and the line number as
    // they were.
    EXPECT_FALSE(reader.ReadLine(line, parts, true, true));
    EXPECT_EQ(line, "x");
    EXPECT_EQ(reader.GetLineNumber(), 0u);
}

// Replaces the tick source for one test.
class FakeTicks {
public:
    // The source reads now at each call, so a test moves time by assigning to it. It captures
    // this, so the object must stay where it is while installed.
    FakeTicks() { platform::SetTickSource([this] { return now; }); }
    // An empty source brings back the platform's own ticks, so no later call reaches the destroyed
    // object.
    ~FakeTicks() { platform::SetTickSource({}); }
    uint32_t now = 1000;
};

TEST(Stopwatch, ElapsedText)
{
    FakeTicks ticks;
    // Must come after the ticks are replaced: the watch starts on construction, at 1000, which
    // makes 1500ms at tick 2500.
    Stopwatch watch;
    ticks.now = 2500;
    EXPECT_EQ(watch.GetElapsedText(), "1500ms") << "before Stop it measures up to now";
    ticks.now = 2600;
    EXPECT_EQ(watch.Stop(), 1600u);
    ticks.now = 9000;
    EXPECT_EQ(watch.GetElapsedText(), "1600ms") << "after Stop it keeps the stop time";

    // Start returns the new start tick and drops the stop time kept from before.
    EXPECT_EQ(watch.Start(), 9000u);
    ticks.now = 9000;
    EXPECT_EQ(watch.GetElapsedText(), "0ms");

    ticks.now = 0xFFFFFF00u;
    watch.Start();
    // In unsigned 32-bit arithmetic 0x100 - 0xFFFFFF00 is 0x200, so the 512 ticks across the wrap
    // come out right.
    ticks.now = 0x100;
    EXPECT_EQ(watch.Stop(), 0x200u) << "the tick counter wraps";
    EXPECT_EQ(watch.GetElapsedText(), "512ms");
}

} // namespace
