// Read, write, read: every LDF file of the corpus loads and comes back as the
// same model, written without an empty section, and a second write repeats
// the first byte for byte; models built in code with entries the reader
// would refuse or misread come back whole; the known losses of a round trip,
// one named test each.
#include "LdfCorpus.h"
#include "LdfGrammarCheck.h"
#include "LdfModelCompare.h"
#include "LdfTestUtil.h"

#include "ldf/LdfMasterNode.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfWriter.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfMasterNode.h"
#include "util/TextUtil.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

namespace {

using ldftest::IsLin2OrLater;
using ldftest::Lines;
using ldftest::MissingRequiredSections;
using ldftest::LdfModelDifferences;

// The model read back from the writer's text.
void ReadBack(const NetConfigLdfFile& file, NetConfigLdfFile& reread)
{
    // An EXPECT, not an ASSERT: a refused text is reported with the log and the text itself, and
    // the caller goes on to check whatever was read.
    const std::string text = WriteLdfText(file);
    EXPECT_TRUE(reread.LoadText(text)) << reread.GetLog() << "\n" << text;
}

// Adds nothing to the shared fixture; a type of its own gives this suite its own name, to which
// INSTANTIATE_TEST_SUITE_P binds the corpus paths.
class LdfWriterCorpusTest : public ldftest::LdfCorpusFileTest {};

// The sections of an LDF text that hold nothing ("Name {" directly followed
// by "}"), one per line; Node_attributes, which the grammar of LIN 2.0 and
// later requires, is not counted.
std::string EmptySections(const std::string& text)
{
    std::string empty;
    // The loop below calls back() and [0] on lines, so it relies on the split giving no empty
    // pieces, although CR and LF are separate split characters.
    const StringList lines = SplitByChars(text, "\r\n");
    // Each line is looked at together with its follower. The form i + 1 < size() also holds for an
    // empty list, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // Only sections at the left margin count. "Signals {" followed by "}" is reported; a line
        // such as "\tF1: 1, M1, 1 {" starts with a tab and is passed over, so a frame without
        // signals is not an empty section.
        if (lines[i].back() == '{' && lines[i][0] != '\t' && lines[i + 1] == "}" &&
            lines[i] != "Node_attributes {") {
            empty += lines[i] + "\n";
        }
    }
    return empty;
}

// The lines of an LDF text that other LIN tools refuse, one per line: a
// "Slaves:" statement without a name, a master line whose tolerance ("%")
// has no bit length before it, a "LIN_protocol" statement without a value.
std::string LinesOutsideTheGrammar(const std::string& text)
{
    // The patterns are static because the function runs for every corpus file and compiling a
    // std::regex is costly.
    static const std::regex emptySlaves(R"(^\s*Slaves\s*:\s*;)");
    static const std::regex master(R"(^\s*Master\s*:)");
    // Matches the tail ", 48 bits, 40 %;" but not ", 0.1 ms, 40 %;", where the field before the
    // tolerance is a time and not a number of bits.
    static const std::regex toleranceWithBits(R"(,\s*[0-9]+\s*bits\s*,\s*[0-9.]+\s*%\s*;\s*$)");
    static const std::regex emptyProtocol(R"(^\s*LIN_protocol\s*=\s*;)");
    std::string found;
    for (const std::string& line : SplitByChars(text, "\r\n")) {
        // A master line is reported only if it has a "%" and the tail does not fit; a master line
        // without a tolerance passes.
        if (std::regex_search(line, emptySlaves) || std::regex_search(line, emptyProtocol) ||
            (std::regex_search(line, master) && line.find('%') != std::string::npos &&
                !std::regex_search(line, toleranceWithBits))) {
            found += line + "\n";
        }
    }
    return found;
}

// Runs once per corpus path. The loads and the save are ASSERTs because nothing after them means
// anything without a model; the comparisons are EXPECTs, so one run shows all the differences of a
// file.
TEST_P(LdfWriterCorpusTest, ReadWriteReadGivesTheSameModel)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(GetParam().c_str())) << file.GetLog();
    testsupport::TemporaryFolder folder;
    const std::string written = folder.File("written.ldf");
    ASSERT_TRUE(file.SaveAs(written.c_str())) << file.GetLog();
    NetConfigLdfFile reread;
    ASSERT_TRUE(reread.Load(written.c_str())) << reread.GetLog();
    // The return value and the error code are separate signals:
    // UnclosedBlockCommentIsRefusedWithItsLineAndWrittenClosed has a read that fails with error
    // code 0. Here both must be good.
    EXPECT_EQ(reread.GetErrorCode(), 0) << reread.GetLog();
    // The comparison returns its findings as text, so comparing with "" prints the differences
    // themselves when the test fails.
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
    const std::string text = WriteLdfText(file);
    // Compares the written bytes, so a change of order or of number form between the first and the
    // second write shows here too.
    EXPECT_EQ(WriteLdfText(reread), text);
    EXPECT_EQ(EmptySections(text), "");
    EXPECT_EQ(LinesOutsideTheGrammar(text), "");
    EXPECT_EQ(MissingRequiredSections(text), "");
    // Node attributes where the original had some, and in every file of LIN
    // 2.0 or later; LIN 1.3 files have none.
    std::ifstream in(GetParam(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. The default-made second iterator marks the end of the stream.
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comments are taken out first, so a section that is commented out does not count, and the
    // body is trimmed, so a section holding only blanks counts as none.
    const bool hadNodeAttributes =
        !TrimmedCopy(ldftest::SectionBody(ldftest::WithoutComments(original), "Node_attributes")).empty();
    // Fails both ways: when the section is missing where it is due and when it is written where it
    // is not. The line breaks in the search text tie the match to a whole line.
    EXPECT_EQ(text.find("\r\nNode_attributes {\r\n") != std::string::npos,
        hadNodeAttributes || IsLin2OrLater(text));
    // A block comment at the head of the file keeps its lines (without the
    // blanks at their ends).
    if (original.rfind("/*", 0) == 0) {
        std::string lines;
        std::string head = original.substr(0, original.find("*/") + 2);
        // Files with CRLF and files with LF are brought to one form, so the loop has to look for
        // "\n" only.
        ReplaceAll(head, "\r\n", "\n");
        size_t start = 0;
        for (size_t end = head.find('\n'); start <= head.size(); end = head.find('\n', start)) {
            std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
            TrimRight(line);
            lines += line + "\r\n";
            // The last line has no break behind it. Without leaving here, npos + 1 would wrap to 0
            // and the loop would start over at the first line.
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        EXPECT_EQ(text.substr(0, lines.size()), lines);
    }
}

// Tests the checker that the corpus test relies on; a checker that found nothing would let every
// file pass.
TEST(LdfWriterRoundTrip, GrammarCheckFindsTheMissingSections)
{
    const std::string head = Lines({"LIN_description_file ;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "}", "Signals {", "}", "Frames {",
        "}"});
    // Nodes, Signals and Frames are there but empty, and that is enough: the check is for
    // presence, not for content.
    EXPECT_EQ(MissingRequiredSections(head), "Schedule_tables {\nNode_attributes {\n");
    // The two sections are added in the opposite order to the list above; their order in the text
    // does not matter to the check.
    EXPECT_EQ(MissingRequiredSections(head + Lines({"Node_attributes {", "}", "Schedule_tables {", "}"})), "");
    std::string lin13 = head;
    // Changes the protocol and the language version in one go. The speed 19.2 contains no "2.1"
    // and stays as it is.
    ReplaceAll(lin13, "2.1", "1.3");
    EXPECT_EQ(MissingRequiredSections(lin13 + Lines({"Schedule_tables {", "}"})), "");
    // Without a version line Node_attributes is not asked for, as it is for a 2.1 file.
    EXPECT_EQ(MissingRequiredSections(Lines({"Signals {", "}"})),
        "LIN_description_file\nLIN_protocol_version =\nLIN_language_version =\nLIN_speed =\nNodes {\nFrames {\n"
        "Schedule_tables {\n");
}

TEST(LdfWriterRoundTrip, GrammarCheckFindsTheRefusedLines)
{
    // One line of each refused kind, among lines that are in order. Each comes back with its tabs
    // and in the order of the text.
    EXPECT_EQ(LinesOutsideTheGrammar(Lines({"Nodes {", "\tMaster: M, 5 ms, 0.1 ms, 40 %;", "\tSlaves: ;", "}",
                  "\t\tLIN_protocol = ;"})),
        "\tMaster: M, 5 ms, 0.1 ms, 40 %;\n\tSlaves: ;\n\t\tLIN_protocol = ;\n");
    // The accepted counterparts: a tolerance behind a bit length, a master without tolerance, a
    // named slave and a protocol with a value.
    EXPECT_EQ(LinesOutsideTheGrammar(Lines({"\tMaster: M, 5 ms, 0.1 ms, 48 bits, 40 %;", "\tMaster: M, 5 ms, 0.1 ms;",
                  "\tSlaves: S1;", "\t\tLIN_protocol = \"2.1\";"})),
        "");
}

// The paths are collected before the first test runs; each becomes a test case of its own and
// reaches the body through GetParam().
INSTANTIATE_TEST_SUITE_P(Corpus, LdfWriterCorpusTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

// Three signals, three gaps: NoValue has a publisher but no initial value, Unpublished has no
// publisher but lies in a frame that M1 publishes, and Lone has no publisher in a frame that has
// none either.
TEST(LdfWriterRoundTrip, SignalsAndFramesWithoutInitialValueOrPublisher)
{
    NetConfigLdfFile file;
    file.SetProtocolVersion("2.1");
    file.SetLanguageVersion("2.1");
    file.SetSpeed(19.2);
    // The cast is right because the object was made as an LdfMasterNode in this same statement.
    // The file gets the object by unique_ptr and hands back a plain pointer, which is used below
    // while the file lives.
    auto* master = static_cast<LdfMasterNode*>(file.AddNode(std::make_unique<LdfMasterNode>("M1")));
    master->SetTimeBase(5);
    master->SetJitter(0.1);
    LdfNode* slave = file.AddNode(std::make_unique<LdfSlaveNode>("S1"));
    // Two calls register a signal: AddStandardSignal takes the object over, and AddSignal then
    // gets the plain pointer to that same object. addFrame does the same for frames.
    auto addSignal = [&](const char* name, uint8_t size) {
        LdfStandardSignal* signal = file.AddStandardSignal(std::make_unique<LdfStandardSignal>(name));
        signal->SetSize(size);
        file.AddSignal(signal);
        return signal;
    };
    auto addFrame = [&](const char* name, uint8_t id, uint8_t size, LdfNode* publisher) {
        LdfUnconditionalFrame* frame = file.AddUnconditionalFrame(std::make_unique<LdfUnconditionalFrame>(name));
        frame->SetId(id);
        frame->SetSize(size);
        frame->SetPublisher(publisher);
        file.AddFrame(frame);
        return frame;
    };
    // The link is set on both sides: the signal knows its frame and bit offset, and the frame
    // lists the signal.
    auto place = [](LdfStandardSignal* signal, LdfUnconditionalFrame* frame, uint16_t offset) {
        signal->SetFrame(frame);
        signal->SetOffset(offset);
        frame->AddSignal(signal);
    };
    // F1 has 2 bytes, so 16 bits: NoValue takes bits 0 to 7 and Unpublished bits 8 to 15.
    LdfUnconditionalFrame* published = addFrame("F1", 1, 2, master);
    // F2 has 8 bytes, though its only signal fills 16 bits. The size 8 expected after the read
    // must therefore come from the frame's own line and not from its signals.
    LdfUnconditionalFrame* orphan = addFrame("F2", 2, 8, nullptr);
    LdfStandardSignal* noValue = addSignal("NoValue", 8);
    noValue->SetPublisher(master);
    noValue->AddSubscriber(slave);
    place(noValue, published, 0);
    LdfStandardSignal* unpublished = addSignal("Unpublished", 8);
    unpublished->AddInitialValue(5);
    unpublished->AddSubscriber(slave);
    place(unpublished, published, 8);
    LdfStandardSignal* lone = addSignal("Lone", 16);
    lone->AddInitialValue(1);
    lone->AddSubscriber(slave);
    place(lone, orphan, 0);

    NetConfigLdfFile reread;
    ReadBack(file, reread);
    const LdfStandardSignal* first = reread.LookupStandardSignal("NoValue");
    ASSERT_NE(first, nullptr);
    // The empty value list comes back as a single 0.
    EXPECT_EQ(first->GetInitialValueList(), std::vector<uint16_t>{0});
    const LdfStandardSignal* second = reread.LookupStandardSignal("Unpublished");
    ASSERT_NE(second, nullptr);
    // The signal takes over the publisher of its frame F1. The node is looked up in the reread
    // model, because the two models hold separate node objects.
    EXPECT_EQ(second->GetPublisherObject(), reread.LookupNode("M1"));
    const LdfStandardSignal* third = reread.LookupStandardSignal("Lone");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetPublisherObject(), nullptr);
    // The list must hold S1 and nothing else, so the missing publisher has neither swallowed the
    // subscriber nor added a name.
    EXPECT_EQ(third->GetSubscriberList(), std::vector<LdfNode*>{reread.LookupNode("S1")});
    const LdfUnconditionalFrame* frame = reread.LookupUnconditionalFrame(std::string_view("F2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPublisherObject(), nullptr);
    EXPECT_EQ(frame->GetSize(), 8);
    EXPECT_EQ(reread.LookupUnconditionalFrame(std::string_view("F1"))->GetSize(), 2);
    for (const char* name : {"NoValue", "Unpublished", "Lone"}) {
        EXPECT_EQ(reread.LookupStandardSignal(name)->GetSize(), file.LookupStandardSignal(name)->GetSize()) << name;
        EXPECT_EQ(reread.LookupStandardSignal(name)->GetOffset(), file.LookupStandardSignal(name)->GetOffset())
            << name;
    }
}

TEST(LdfWriterRoundTrip, MasterBitLengthAndTolerance)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {",
        "  Master: M1, 5 ms, 0.1 ms, 48 bits, 40 %;", "  Slaves: S1;", "}"})))
        << file.GetLog();
    // The written order is time base, jitter, bit length, tolerance.
    // MasterToleranceWithoutBitLength shows what happens when the bit length is missing.
    EXPECT_NE(WriteLdfText(file).find("\tMaster: M1, 5 ms, 0.1 ms, 48 bits, 40 %;\r\n"), std::string::npos);
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    ASSERT_NE(reread.GetMasterNode(), nullptr);
    EXPECT_EQ(reread.GetMasterNode()->GetTolerant(), 40);
    EXPECT_EQ(reread.GetMasterNode()->GetBitLength(), 48u);
}

// Comments of the file and the text after them: the lines of j2602_1.ldf
// that matter here, with two frames.
const std::string kTwoFrames = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
    "  Slaves: S1;", "}", "Signals {", "  A: 8, 0, M1, S1;", "  B: 8, 0, S1, M1;", "}", "Frames {",
    "  F1: 1, M1, 1 {", "    A, 0;", "  }", "  F2: 2, S1, 1 {", "    B, 0;", "  }", "}"});

TEST(LdfWriterRoundTrip, UnclosedBlockCommentIsRefusedWithItsLineAndWrittenClosed)
{
    // Everything after an unclosed "/*" is comment: the read says so and
    // fails; what was read before it still writes a file that reads back.
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(kTwoFrames + "/* note without end\n"));
    EXPECT_NE(std::string(file.GetLog()).find(
                  "Block comment without its end: it opens in line 21 and runs to the end of the file.\r\n"),
        std::string::npos)
        << file.GetLog();
    // The failure is told by the return value and the log alone; the error code stays 0.
    EXPECT_EQ(file.GetErrorCode(), 0);
    ASSERT_EQ(file.GetUnconditionalFramesCount(), 2u);
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.rfind("/* note without end\r\n*/\r\nLIN_description_file ;\r\n", 0), 0u) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(reread.GetUnconditionalFramesCount(), 2u);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
    EXPECT_EQ(WriteLdfText(reread), text) << "a second write repeats the first";

    // A comment that opens inside a section: the section never ends.
    NetConfigLdfFile inSection;
    EXPECT_FALSE(inSection.LoadText(Lines({"LIN_description_file;", "Signals {", "  /* A: 8, 0, M1;", "}"})));
    EXPECT_NE(std::string(inSection.GetLog()).find("it opens in line 3 and runs"), std::string::npos)
        << inSection.GetLog();
    // Closed on a later line, a comment is no fault.
    NetConfigLdfFile closed;
    EXPECT_TRUE(closed.LoadText(Lines({"/* a", "   b */"}) + kTwoFrames)) << closed.GetLog();
}

TEST(LdfWriterRoundTrip, BlockCommentKeepsItsLines)
{
    // The lines of a block comment as the file has them: indented, blank,
    // with a "Network:" and a keyword among them; each written once, without
    // the blanks at its end.
    const std::string comment = Lines({"/* ", "  Here you will find an odd case,   ", "", "\tNetwork: Body",
        "  Nodes { are not read here }", "*/"});
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(comment + kTwoFrames)) << file.GetLog();
    // The network name is taken from a line inside the comment.
    EXPECT_STREQ(file.GetNetworkName(), "Body");
    ASSERT_EQ(file.GetCommentsCount(), 6u);
    EXPECT_STREQ(file.GetComment(1), "  Here you will find an odd case,\r\n");
    EXPECT_STREQ(file.GetComment(2), "\r\n");
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.rfind(Lines({"/*", "  Here you will find an odd case,", "", "\tNetwork: Body",
                             "  Nodes { are not read here }", "*/", "LIN_description_file ;"}),
                  0),
        0u)
        << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(WriteLdfText(reread), text) << "a second write repeats the first";
}

TEST(LdfWriterRoundTrip, CommentCutByANulByteIsWrittenClosed)
{
    // The comment reaches the writer only up to its NUL byte, without "*/".
    NetConfigLdfFile file;
    // The NUL byte is added as a char of its own; inside the literal it would end the string
    // there, and the rest of the comment would be lost before the test began.
    ASSERT_TRUE(file.LoadText(std::string("/* cut ") + '\0' + " here */\r\n" + kTwoFrames)) << file.GetLog();
    ASSERT_EQ(file.GetCommentsCount(), 1u);
    const std::string text = WriteLdfText(file);
    // The blank after "cut" stays, since in the input it stood before the NUL byte and not at the
    // end of the line.
    EXPECT_EQ(text.rfind("/* cut \r\n*/\r\nLIN_description_file ;\r\n", 0), 0u) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(reread.GetUnconditionalFramesCount(), 2u);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterRoundTrip, CorpusFileWithAnUnclosedCommentAppended)
{
    const std::string source = std::string(QUARVEL_CORPUS_DIR) + "/ldf/ldfparser/tests/ldf/j2602_1.ldf";
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        // A checkout without the corpus skips this test and does not fail it.
        GTEST_SKIP() << "corpus file absent: " << source;
    }
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File("j2602_1_note.ldf");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before Load opens it. The leading "\n" puts the comment on a line of its own even if the
    // source does not end with a line break.
    std::ofstream(path, std::ios::binary) << original << "\n/* note without end\n";
    NetConfigLdfFile file;
    EXPECT_FALSE(file.Load(path.c_str()));
    // The line number is left out of the search because it depends on the length of the corpus
    // file.
    EXPECT_NE(std::string(file.GetLog()).find("Block comment without its end: it opens in line "), std::string::npos)
        << file.GetLog();
    const size_t frames = file.GetFramesCount();
    // Makes sure that something was read before the comment; two empty models would also compare
    // as equal.
    ASSERT_GE(frames, 2u);
    // A file object whose read failed writes no file; what the writer makes
    // of the part it read is still valid LDF that reads back the same.
    const std::string written = folder.File("written.ldf");
    // SaveAs refuses after a failed read, while WriteLdfText, called directly below, still gives
    // the text.
    EXPECT_FALSE(file.SaveAs(written.c_str()));
    EXPECT_FALSE(std::filesystem::exists(written));
    NetConfigLdfFile reread;
    ASSERT_TRUE(reread.LoadText(WriteLdfText(file))) << reread.GetLog();
    EXPECT_EQ(reread.GetFramesCount(), frames);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterRoundTrip, DeclaredDiagnosticFrameBesideOneMadeByASchedule)
{
    // SlaveResp is made, without signals, by its schedule entry; MasterReq is
    // declared with its id and signal, and both come back.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
        "  Slaves: S1;", "}", "Signals {", "}", "Diagnostic_signals {", "  MasterReqB0: 8, 0;", "}",
        "Frames {", "}", "Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReqB0, 0;", "  }", "}",
        "Schedule_tables {", "  Diag {", "    MasterReq delay 10 ms;", "    SlaveResp delay 10 ms;", "  }", "}"})))
        << file.GetLog();
    // One frame from the declaration and one from the schedule.
    ASSERT_EQ(file.GetDiagnosticFramesCount(), 2u);
    testsupport::TemporaryFolder folder;
    const std::string written = folder.File("diag.ldf");
    ASSERT_TRUE(file.SaveAs(written.c_str())) << file.GetLog();
    NetConfigLdfFile reread;
    ASSERT_TRUE(reread.Load(written.c_str())) << reread.GetLog();
    const ILdfDiagnosticFrame* masterReq = reread.FindDiagnosticFrameByName("MasterReq");
    ASSERT_NE(masterReq, nullptr);
    // Finding the name alone would not prove much, since a schedule entry also makes a frame. The
    // id and the signal show that the declaration itself was written and read.
    EXPECT_EQ(masterReq->GetId(), 0x3C);
    ASSERT_EQ(masterReq->GetSignalsCount(), 1u);
    EXPECT_STREQ(masterReq->GetSignal(0)->GetName(), "MasterReqB0");
    EXPECT_NE(reread.FindDiagnosticFrameByName("SlaveResp"), nullptr);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

// ---- Known losses of a round trip ----

const std::string kHead = Lines({"/* Network: Body */", "LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
    "  Slaves: S1;", "}"});

// The tests of this group pin what is lost. When the writer starts to keep such a thing, the
// matching test fails and has to change with it.
TEST(LdfWriterKnownLoss, DynamicFrames)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Signals {", "  Sig: 8, 0, M1, S1;", "}", "Frames {",
                                         "  F1: 1, M1, 1 {", "    Sig, 0;", "  }", "}", "dynamic_frames {", "  1;",
                                         "}"})))
        << file.GetLog();
    // The entry "1" in dynamic_frames is the id of F1. This check makes sure the flag was set by
    // the read, so that its absence at the end is a loss.
    ASSERT_TRUE(file.LookupUnconditionalFrame(std::string_view("F1"))->IsDynamic());
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.find("dynamic_frames"), std::string::npos);
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_FALSE(reread.LookupUnconditionalFrame(std::string_view("F1"))->IsDynamic());
}

TEST(LdfWriterKnownLoss, DiagnosticAddressesOutsideVersionsOneThreeAndTwoTwo)
{
    // A "2.1" file's addresses are read over and set nothing, so nothing is written.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Diagnostic_addresses {", "  S1: 0x10;", "}", "Signals {", "}",
                                         "Frames {", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.find("Diagnostic_addresses"), std::string::npos) << text;
    EXPECT_EQ(text.find("0x10"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    // No difference, because the address was already absent from the first model: it is lost in
    // the read and not in the write.
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterKnownLoss, CommentsOutsideTheHeadAndLineComments)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Signals {", "  // inside a section", "  Sig: 8, 0, M1, S1; /* after */",
                                         "}", "Frames {", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    // The block comment before the first statement survives; the line comment and the one behind
    // the signal do not.
    EXPECT_EQ(text.rfind("/* Network: Body */\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("inside a section"), std::string::npos) << text;
    EXPECT_EQ(text.find("after"), std::string::npos) << text;
}

TEST(LdfWriterKnownLoss, LayoutAndLineBreaks)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Signals {", "  Sig:8,0,M1,", "     S1;", "}", "Frames {",
                                         "  F1 : 1 , M1 , 1", "  {", "      Sig , 0 ;", "  }", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    // A statement runs to its semicolon, not to the end of the line, so the signal spread over two
    // lines comes back as one, with single blanks after the colon and commas.
    EXPECT_NE(text.find("\r\n\tSig: 8, 0, M1, S1;\r\n"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterKnownLoss, WrittenFormOfNumbers)
{
    // The values stay; their text becomes the writer's.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.200 kbps;", "Nodes {", "  Master: M1, 5.0 ms, 1e-1 ms;",
        "  Slaves: S1;", "}", "Signals {", "  Sig: 0x08, 0x0A, M1, S1;", "}", "Frames {", "  F1: 0x01, M1, 1 {",
        "    Sig, 0;", "  }", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    // The four checks cover a dropped trailing zero (19.200 to 19.2), an exponent (1e-1 to 0.1)
    // and hexadecimal numbers (0x0A to 10, 0x01 to 1).
    EXPECT_NE(text.find("\r\nLIN_speed = 19.2 kbps;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\tMaster: M1, 5 ms, 0.1 ms;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\tSig: 8, 10, M1, S1;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\tF1: 1, M1, 1 {\r\n"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterKnownLoss, MasterToleranceWithoutBitLength)
{
    // LIN tools take the tolerance only behind a bit length, and there is
    // none to write: the tolerance is left out.
    NetConfigLdfFile file;
    auto* master = static_cast<LdfMasterNode*>(file.AddNode(std::make_unique<LdfMasterNode>("M1")));
    master->SetTimeBase(5);
    master->SetJitter(0.1);
    master->SetTolerant(40);
    EXPECT_NE(WriteLdfText(file).find("\r\n\tMaster: M1, 5 ms, 0.1 ms;\r\n"), std::string::npos);
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    ASSERT_NE(reread.GetMasterNode(), nullptr);
    // 0xFF and 0xFFFFFFFF are what the node holds when its master line gives no tolerance and no
    // bit length.
    EXPECT_EQ(reread.GetMasterNode()->GetTolerant(), 0xFF);
    EXPECT_EQ(reread.GetMasterNode()->GetBitLength(), 0xFFFFFFFFu);
}

TEST(LdfWriterKnownLoss, SlaveNodesOfADatabaseWithoutMaster)
{
    NetConfigLdfFile file;
    file.AddNode(std::make_unique<LdfSlaveNode>("S1"));
    const std::string text = WriteLdfText(file);
    // Without a master no Nodes section is written at all, so S1 has no place in the text.
    // ReadBack still expects that text to load.
    EXPECT_EQ(text.find("Nodes {"), std::string::npos) << text;
    EXPECT_EQ(text.find("S1"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(reread.GetNodesCount(), 0u);
}

} // namespace
