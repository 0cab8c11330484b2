// DBC files whose lines end in LF, CR LF or CR alone read alike: the same
// model, the same messages with the same line numbers, also past the longest
// line the reader holds.
#include <gtest/gtest.h>

#include <string>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/TextFile.h"
#include "support/LineEnds.h"

namespace {

using testsupport::WithLineEnds;
using dbctest::DbcModelDifferences;
using dbctest::TempFolder;

// The log without its timing line, which differs from load to load.
std::string LogWithoutTiming(const NetConfigDbcFile& file)
{
    std::string log = file.GetLog();
    const size_t timing = log.find("Dbc parser measured time: ");
    if (timing != std::string::npos) {
        log.erase(timing, log.find('\n', timing) + 1 - timing);
    }
    return log;
}

// A network of the given number of messages with eight signals each, a
// comment of three long lines on each message (so that the file passes the
// longest line the reader holds with few objects), value descriptions, and
// two statements that name what the file lacks (so that the log holds line
// numbers), in LF form.
std::string Network(int messages)
{
    std::string text = "VERSION \"\"\n\nNS_ :\n\tCM_\n\tBA_DEF_\n\nBS_:\n\nBU_: A B C\n\n";
    for (int m = 0; m < messages; ++m) {
        const std::string id = std::to_string(100 + m);
        text += "BO_ " + id + " Message_" + std::to_string(m) + ": 8 A\n";
        for (int s = 0; s < 8; ++s) {
            text += " SG_ Signal_" + std::to_string(m) + "_" + std::to_string(s) + " : " + std::to_string(s * 8) +
                    "|8@1+ (0.5,-40) [-40|87.5] \"degC\" B,C\n";
        }
        text += "\n";
    }
    text += "BO_TX_BU_ 99999 : A;\n";
    const std::string words(1000, 'w');
    for (int m = 0; m < messages; ++m) {
        text += "CM_ BO_ " + std::to_string(100 + m) + " \"first " + words + "\nsecond " + words + "\n\nafter " +
                words + "\";\n";
    }
    text += "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n";
    text += "BA_ \"GenMsgCycleTime\" BO_ 100 20;\n";
    text += "VAL_ 100 Signal_0_0 1 \"on\" 0 \"off\" ;\n";
    text += "VAL_ 100 NoSuchSignal 1 \"on\" ;\n";
    return text;
}

TEST(DbcLineEnds, EveryFormReadsAsTheLineFeedForm)
{
    // Above the longest line the reader holds, so that a reader that knew
    // only LF would meet one line of the whole file.
    const int messages = 300;
    const std::string text = Network(messages);
    ASSERT_GT(text.size(), TextFile::kDefaultLineLimit);
    TempFolder folder;
    NetConfigDbcFile expected;
    std::filesystem::create_directories(folder.Path() / "lf");
    ASSERT_TRUE(expected.Load(folder.Write("lf/net.dbc", text).c_str())) << expected.GetLog();
    ASSERT_EQ(expected.GetStatus(), DbcLoadStatus::UnresolvedReference);
    ASSERT_EQ(expected.GetMessagesCount(), size_t(messages));
    ASSERT_EQ(expected.GetSignalsCount(), size_t(messages) * 8);
    const std::string expectedLog = LogWithoutTiming(expected);
    // The lines the log names are those of the file.
    const size_t transmittersLine = 11 + size_t(messages) * 10;
    EXPECT_NE(expectedLog.find("Missing message definition: 99999. Line(" + std::to_string(transmittersLine) + ")"),
              std::string::npos)
        << expectedLog;
    const size_t lastLine = transmittersLine + size_t(messages) * 4 + 4;
    EXPECT_NE(expectedLog.find("Missing signal or environment variable definition. Line(" + std::to_string(lastLine) + 
                                  ") VAL_ 100 NoSuchSignal"),
              std::string::npos)
        << expectedLog;
    EXPECT_EQ(std::string(expected.FindMessageById(100)->GetComment()),
              "first " + std::string(1000, 'w') + "\r\nsecond " + std::string(1000, 'w') + "\r\n\r\nafter " +
                  std::string(1000, 'w'));

    const struct {
        const char* name;
        std::string lineEnd;
    } forms[] = {{"CR LF", "\r\n"}, {"CR", "\r"}};
    for (const auto& form : forms) {
        std::filesystem::create_directories(folder.Path() / form.name);
        const std::string path = folder.Write(std::string(form.name) + "/net.dbc", WithLineEnds(text, form.lineEnd));
        NetConfigDbcFile file;
        EXPECT_TRUE(file.Load(path.c_str())) << form.name << ": " << file.GetLog();
        EXPECT_EQ(file.GetStatus(), DbcLoadStatus::UnresolvedReference) << form.name;
        EXPECT_EQ(LogWithoutTiming(file), expectedLog) << form.name;
        EXPECT_EQ(DbcModelDifferences(expected, file), "") << form.name;
    }
}

TEST(DbcLineEnds, MixedFormsInOneFile)
{
    // One statement per line end form, comments running over lines of each.
    const std::string text = "BU_: A\r"
                             "BO_ 1 M: 8 A\r\n"
                             " SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\n"
                             "CM_ SG_ 1 S \"one\rtwo\r\nthree\nfour\";\r"
                             "BA_DEF_ \"X\" INT 0 1;\r"
                             "BA_ \"Y\" 1;";
    dbctest::Loaded loaded(text);
    EXPECT_TRUE(loaded.result) << loaded.Log();
    ASSERT_EQ(loaded->GetMessagesCount(), 1u);
    ASSERT_EQ(loaded->GetSignalsCount(), 1u);
    EXPECT_STREQ(loaded->GetSignal(0)->GetComment(), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_NE(loaded.Log().find("Line(9) BA_ \"Y\" 1;"), std::string::npos) << loaded.Log();
}

} // namespace
