// What a written LDF keeps of its source: the header in every comment style,
// the text after a byte-order mark, and each signal's offset in every frame
// that carries it.
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfWriter.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using ldftest::Lines;

// Ends each line in CR LF, the last one too, so the result can be compared byte for byte with the
// start of a written file. No lines give an empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

const std::string kBody = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;"});

TEST(LdfKeptSource, HeaderOfEveryCommentStyleIsWrittenLineForLine)
{
    const struct {
        const char* name;
        std::vector<std::string> header;
    } cases[] = {
        {"line comments", {"// Description: body network", "//", "// Version: 0.2"}},
        {"one-line block comments", {"/* Description: body network */", "/* Version: 0.2 */"}},
        {"block comment over lines", {"/*", " * Description: body network", " * Version: 0.2", " */"}},
        {"line comments framed by block comments",
            {"/***********/", "// Description: body network", "// Created:     04 Feb 2009 15:10:34",
                "/***********/"}},
        {"block comment, then line comments", {"/* Network: Body */", "// Version: 0.2", "// Author: someone"}},
    };
    for (const auto& c : cases) {
        const std::string header = Joined(c.header);
        NetConfigLdfFile file;
        // The source has a blank line between header and first statement. The text expected below
        // has none, so a blank line there is not kept.
        ASSERT_TRUE(file.LoadText(header + "\r\n" + kBody)) << c.name << "\n" << file.GetLog();
        ASSERT_EQ(file.GetCommentsCount(), c.header.size()) << c.name;
        const std::string written = WriteLdfText(file);
        // 24 is the length of the statement as written: 20 characters of keyword, a blank, the
        // semicolon, and CR LF. The comparison thus covers the header and the one line that must
        // follow it directly.
        EXPECT_EQ(written.substr(0, header.size() + 24), header + "LIN_description_file ;\r\n") << c.name;

        NetConfigLdfFile reread;
        ASSERT_TRUE(reread.LoadText(written)) << c.name << "\n" << reread.GetLog();
        // Writing must settle after one pass: the text read back and written again has to be the
        // same, so no header line is added or lost on a second round.
        EXPECT_EQ(WriteLdfText(reread), written) << c.name;
    }
}

TEST(LdfKeptSource, LineCommentsAfterTheFirstStatementAreNoHeader)
{
    NetConfigLdfFile file;
    // Only the comment above the first statement may count. The other two cover a comment on its
    // own line and one that trails a statement.
    ASSERT_TRUE(file.LoadText(Lines({"// head", "LIN_description_file;", "// body", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\"; // trailing", "LIN_speed = 19.2 kbps;"})));
    ASSERT_EQ(file.GetCommentsCount(), 1u);
    EXPECT_STREQ(file.GetComment(0), "// head");
}

TEST(LdfKeptSource, ByteOrderMarkAtTheStartIsSkipped)
{
    // The three bytes of the UTF-8 byte-order mark. Joining it with + at run time keeps its hex
    // escapes apart from the text that follows.
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string text;
        bool result;
        std::string log;
        std::vector<std::string> comments;
    } cases[] = {
        {"before the first statement", mark + kBody, true, "", {}},
        {"before a line comment", mark + Lines({"// head"}) + kBody, true, "", {"// head"}},
        {"before a block comment", mark + Lines({"/* Network: Body */"}) + kBody, true, "", {"/* Network: Body */"}},
        {"before a blank line", mark + Lines({""}) + kBody, true, "", {}},
        {"before blanks and the first statement", mark + "  " + kBody, true, "", {}},
        {"in a later line", kBody + mark + Lines({"LIN_speed = 19.2 kbps;"}), false,
            "Possible undefined tag, check this line: Line(5) " + mark + "LIN_speed = 19.2 kbps;\r\n", {}},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(c.text), c.result) << c.name;
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
        // These checks hold for the failing case as well: an undefined tag leaves the error code
        // at 0, and the version and speed read from the lines before it stay available.
        EXPECT_EQ(file.GetErrorCode(), 0) << c.name;
        EXPECT_STREQ(file.GetProtocolVersion(), "2.1") << c.name;
        EXPECT_EQ(file.GetSpeed(), 19.2) << c.name;
        std::vector<std::string> comments;
        for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
            comments.emplace_back(file.GetComment(i));
        }
        EXPECT_EQ(comments, c.comments) << c.name;
    }
}

// The frames' lines of a written file: from "Frames {" to its end.
std::string FramesSection(const std::string& text)
{
    const size_t start = text.find("Frames {\r\n");
    const size_t end = text.find("\r\n}\r\n", start);
    // 5 is the length of the closing "\r\n}\r\n". A single frame's brace is written after a tab,
    // so it does not match and cannot end the section early. If "Frames {" is missing, the second
    // search starts at npos and fails as well.
    return start == std::string::npos || end == std::string::npos ? "<none>" : text.substr(start, end + 5 - start);
}

TEST(LdfKeptSource, SignalInTwoFramesKeepsItsOffsetInEach)
{
    // A and B are 8 bits each. B is the signal under test: it sits at bit 8 in one frame and at
    // bit 0 in another.
    const std::string head = kBody + Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: S;", "}",
                                            "Signals {", "  A: 8, 0, M, S;", "  B: 8, 0, M, S;", "}"});
    const std::string f2 = "  F2: 0x02, M, 2 { A, 0; B, 8; }";
    const std::string f3 = "  F3: 0x03, M, 1 { B, 0; }";
    // The written form differs from the source: the hexadecimal id comes out in decimal, and each
    // signal gets a line of its own.
    const std::string f2Written = "\tF2: 2, M, 2 {\r\n\t\tA, 0;\r\n\t\tB, 8;\r\n\t}\r\n";
    const std::string f3Written = "\tF3: 3, M, 1 {\r\n\t\tB, 0;\r\n\t}\r\n";
    const struct {
        const char* name;
        std::string frames;
        std::string written;
    } cases[] = {
        {"the one-byte frame first", Lines({"Frames {", f3.c_str(), f2.c_str(), "}"}),
            "Frames {\r\n" + f3Written + f2Written + "}\r\n"},
        {"the two-byte frame first", Lines({"Frames {", f2.c_str(), f3.c_str(), "}"}),
            "Frames {\r\n" + f2Written + f3Written + "}\r\n"},
        {"frames of an event-triggered frame reserve byte 0",
            Lines({"Frames {", "  F4: 0x04, S, 2 { B, 8; }", f3.c_str(), "}", "Event_triggered_frames {",
                "  E1: 0x3A, F4;", "}"}),
            "Frames {\r\n\tF4: 4, S, 2 {\r\n\t\tB, 8;\r\n\t}\r\n" + f3Written + "}\r\n"},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        ASSERT_TRUE(file.LoadText(head + c.frames)) << c.name << "\n" << file.GetLog();
        const std::string written = WriteLdfText(file);
        EXPECT_EQ(FramesSection(written), c.written) << c.name;

        NetConfigLdfFile reread;
        ASSERT_TRUE(reread.LoadText(written)) << c.name << "\n" << reread.GetLog();
        const LdfUnconditionalFrame* f3Read = reread.LookupUnconditionalFrame(std::string_view("F3"));
        ASSERT_NE(f3Read, nullptr) << c.name;
        EXPECT_EQ(f3Read->GetSize(), 1) << c.name;
        // F3 has one byte, so B fits only at bit 0. Had the offset 8 from the other frame been
        // written here, B would lie past the end of the frame.
        EXPECT_EQ(f3Read->GetSignalOffset(0), 0) << c.name;
        EXPECT_EQ(WriteLdfText(reread), written) << c.name;
    }
    // With F3 first, B is met at offset 0 before F2 places it at 8. F2 must still answer 8, both
    // by position (B is its second entry, index 1) and by signal.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(head + cases[0].frames)) << file.GetLog();
    const LdfUnconditionalFrame* f2Read = file.LookupUnconditionalFrame(std::string_view("F2"));
    ASSERT_NE(f2Read, nullptr);
    EXPECT_EQ(f2Read->GetSignalOffset(1), 8);
    EXPECT_EQ(f2Read->GetOffsetOf(file.LookupStandardSignal("B")), 8);
}

} // namespace
