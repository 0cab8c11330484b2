// LDF files whose lines end in LF, CR LF or CR alone read alike: the same
// model, the same messages with the same line numbers. (Files past the
// longest line the reader holds are read in bench_ldf, which loads a large
// CR-only file too.)
#include "LdfModelCompare.h"
#include "LdfTestUtil.h"
#include "ldf/NetConfigLdfFile.h"
#include "support/TemporaryFolder.h"
#include "support/LineEnds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::WithLineEnds;
using ldftest::LdfModelDifferences;
using ldftest::WithoutTiming;

// A network of the given number of frames with eight signals each, comments
// of both kinds, and a frame entry naming a signal the file lacks (so that
// the log holds a line number), in LF form.
std::string Network(int frames)
{
    std::string text = "/* A network\n   of many frames */\nLIN_description_file;\n"
                       "LIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\";\n"
                       "LIN_speed = 19.2 kbps; // the usual speed\n\n"
                       "Nodes {\n  Master: M, 5 ms, 0.1 ms;\n  Slaves: S1, S2;\n}\n\nSignals {\n";
    for (int f = 0; f < frames; ++f) {
        for (int s = 0; s < 8; ++s) {
            text += "  Signal_" + std::to_string(f) + "_" + std::to_string(s) + ": 8, 0, S1, M, S2;\n";
        }
    }
    text += "}\n\nFrames {\n";
    for (int f = 0; f < frames; ++f) {
        text += "  Frame_" + std::to_string(f) + ": " + std::to_string(f % 60) + ", S1, 8 {\n";
        for (int s = 0; s < 8; ++s) {
            text += "    Signal_" + std::to_string(f) + "_" + std::to_string(s) + ", " + std::to_string(s * 8) + ";\n";
        }
        text += "  }\n";
    }
    text += "  Last: 61, M, 1 {\n    NoSuchSignal, 0;\n  }\n}\n";
    return text;
}

TEST(LdfLineEnds, EveryFormReadsAsTheLineFeedForm)
{
    const int frames = 200;
    const std::string text = Network(frames);
    testsupport::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "LF");
    NetConfigLdfFile expected;
    ASSERT_TRUE(expected.Load(folder.Write("LF/net.ldf", text).c_str())) << expected.GetLog();
    ASSERT_EQ(expected.GetStandardSignalsCount(), size_t(frames) * 8);
    ASSERT_EQ(expected.GetUnconditionalFramesCount(), size_t(frames) + 1);
    const std::string expectedLog = WithoutTiming(expected.GetLog());
    const size_t missingLine = 14 + size_t(frames) * 8 + 3 + size_t(frames) * 10 + 1;
    EXPECT_NE(expectedLog.find("Missing signal definition: NoSuchSignal. Line(" + std::to_string(missingLine) + ")"),
              std::string::npos)
        << expectedLog;

    const struct {
        const char* name;
        std::string lineEnd;
    } forms[] = {{"CR LF", "\r\n"}, {"CR", "\r"}};
    for (const auto& form : forms) {
        std::filesystem::create_directories(folder.Path() / form.name);
        const std::string path = folder.Write(std::string(form.name) + "/net.ldf", WithLineEnds(text, form.lineEnd));
        NetConfigLdfFile file;
        EXPECT_TRUE(file.Load(path.c_str())) << form.name << ": " << std::string(file.GetLog()).substr(0, 300);
        EXPECT_EQ(file.GetErrorCode(), 0u) << form.name;
        EXPECT_EQ(WithoutTiming(file.GetLog()), expectedLog) << form.name;
        EXPECT_EQ(LdfModelDifferences(expected, file), "") << form.name;
    }
}

TEST(LdfLineEnds, LastLineNumberIsTheSameForEveryForm)
{
    // A last line without a line end has the number of the line before it;
    // one that ends in CR is counted as one that ends in LF.
    const std::string body = "LIN_description_file;\nLIN_protocol_version = \"2.1\";\n"
                             "Nodes {\n  Master: M, 5 ms, 0.1 ms;\n  Slaves: S1;\n}\n"
                             "Frames {\n  F: 1, S1, 1 {\n    B, 0;\n  }\n}\nUnknown_thing = 1;";
    const struct {
        const char* name;
        const char* lineEnd;
    } forms[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
    for (const auto& form : forms) {
        for (const bool finalLineEnd : {false, true}) {
            const std::string text = WithLineEnds(body + (finalLineEnd ? "\n" : ""), form.lineEnd);
            const std::string name = std::string(form.name) + (finalLineEnd ? " with a final line end" : " without");
            const std::string lastLine = finalLineEnd ? "12" : "11";
            testsupport::TemporaryFolder folder;
            for (const bool fromFile : {false, true}) {
                NetConfigLdfFile file;
                if (fromFile) {
                    file.Load(folder.Write("net.ldf", text).c_str());
                } else {
                    file.LoadText(text);
                }
                const std::string log = file.GetLog();
                const std::string where = name + (fromFile ? " (file): " : " (text): ") + log;
                EXPECT_NE(log.find("Missing signal definition: B. Line(9) B, 0;"), std::string::npos) << where;
                EXPECT_NE(log.find("Line(" + lastLine + ") Unknown_thing = 1;"), std::string::npos) << where;
            }
        }
    }
}

} // namespace
