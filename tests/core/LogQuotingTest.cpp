// Input named in a log line shows its control bytes as "\xNN": a line end in
// a name cannot forge a line of its own, an ESC cannot reach a terminal, and a
// zero byte cannot end the text a reader of GetLog gets. Names of an LDF
// workspace element and of an LDF file, and the path of a workspace file
// whose load failed.
#include "core/Quarvel.h"

#include "ldf/LdfEverySection.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IQuarvel.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with the first from after the first after replaced.
std::string Replaced(std::string text, const std::string& after, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from, text.find(after));
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A byte below 0x20 (but the tab and the line ends of whole lines) or 0x7F in the log.
bool HoldsRawControlByte(const std::string& log)
{
    for (size_t i = 0; i < log.size(); ++i) {
        const auto byte = static_cast<unsigned char>(log[i]);
        const bool lineEnd = (byte == '\n') || (byte == '\r' && i + 1 < log.size() && log[i + 1] == '\n');
        if ((byte < 0x20 && byte != '\t' && !lineEnd) || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// The lines of the log that hold the text.
std::string LinesHolding(const std::string& log, const std::string& text)
{
    std::string lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(start, end - start);
        if (line.find(text) != std::string::npos) {
            lines += line;
        }
        start = end;
    }
    return lines;
}

struct QuotingCase {
    const char* name;
    std::string input; // as the XML text or the LDF file holds it
    std::string shown; // as the line shows it
};

const std::vector<QuotingCase> kNames = {
    {"a line end", "GHOST\nERROR: fake", "GHOST\\x0AERROR: fake"},
    {"an ESC", std::string("GHOST\x1B[31mred"), "GHOST\\x1B[31mred"},
    {"a NUL", std::string("GHOST\0fake", 10), "GHOST\\x00fake"},
};

// The text as an XML character reference spells each control byte.
std::string XmlText(const std::string& text)
{
    std::string xml;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        xml += byte < 0x20 ? "&#" + std::to_string(byte) + ";" : std::string(1, c);
    }
    return xml;
}

} // namespace

// A name of a "Signal-representation" of an LDF workspace element that names
// no signal, or no encoding type: its "Missing ... definition" line.
TEST(LogQuoting, LdfWorkspaceElementNames)
{
    testsupport::TemporaryFolder folder;
    std::string whole;
    {
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        ASSERT_EQ(config->LoadLdf(folder.Write("e.ldf", ldftest::EverySectionText()).c_str()), NetLoadResult::Ok) << config->GetLog();
        ASSERT_TRUE(root.SaveWorkspace(folder.File("e.xzel").c_str())) << root.GetLog();
        whole = ReadBytes(folder.File("e.xzel"));
    }
    const std::string representation = "<Signal-representation>\r\n               <Signal-representation>";
    ASSERT_NE(whole.find(representation), std::string::npos);
    for (const QuotingCase& test : kNames) {
        for (const bool encoding : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (encoding ? " in the encoding type's name" : " in a signal's name"));
            const std::string text =
                encoding ? Replaced(whole, representation, "<Signal-encoding-type>E<",
                                    "<Signal-encoding-type>" + XmlText(test.input) + "<")
                         : Replaced(whole, representation, "<Name>A</Name>", "<Name>" + XmlText(test.input) + "</Name>");
            const std::string path = folder.Write("w.xzel", text);
            Quarvel root;
            INetConfig* config = root.CreateNetConfig();
            root.LoadWorkspace(path.c_str());
            const std::string expected = std::string(encoding ? "Missing signal encoding type definition: "
                                                              : "Missing signal definition: ") +
                                         test.shown + ".\r\n";
            const std::string log = config->GetLog();
            INetFile* file = config->GetFile(0);
            ASSERT_NE(file, nullptr);
            const std::string fileLog = file->GetLog();
            std::printf("[ %s: %s ]\n", encoding ? "encoding" : "signal",
                        LinesHolding(log, "Missing signal").c_str());
            EXPECT_NE(log.find(expected), std::string::npos) << log;
            EXPECT_NE(fileLog.find(expected), std::string::npos) << fileLog;
            EXPECT_FALSE(HoldsRawControlByte(log)) << log;
            EXPECT_FALSE(HoldsRawControlByte(fileLog)) << fileLog;
            EXPECT_EQ(log.find("\nERROR: fake"), std::string::npos) << log;
        }
    }
}

// A frame of an LDF file that lists a signal of no definition: the name and
// the line are shown, and a zero byte hides none of the load's later lines.
// (A line end ends the line of an LDF file: it is never part of a name.)
TEST(LogQuoting, LdfFileFrameSignalName)
{
    testsupport::TemporaryFolder folder;
    const std::vector<QuotingCase> names = {
        {"a bell", "Z\afake", "Z\\x07fake"},
        {"an ESC", std::string("Z\x1B[31mred"), "Z\\x1B[31mred"},
        {"a NUL", std::string("Z\0fake", 6), "Z\\x00fake"},
    };
    for (const QuotingCase& test : names) {
        SCOPED_TRACE(test.name);
        const std::string text = Replaced(ldftest::EverySectionText(), "Frames {", "R, 8;", test.input + ", 8;");
        const std::string path = folder.Write("f.ldf", text);
        Quarvel root;
        INetConfigLdfFile* file = root.CreateNetConfigLdfFile();
        file->Load(path.c_str());
        const std::string log = file->GetLog();
        std::printf("[ %s ]\n", LinesHolding(log, "Missing signal").c_str());
        EXPECT_NE(log.find("WARNING. Missing signal definition: " + test.shown + ". Line("), std::string::npos) << log;
        EXPECT_FALSE(HoldsRawControlByte(log)) << log;
        // The load's later lines, up to its timing at the end, are there.
        EXPECT_NE(log.find("Missing signal definition"), std::string::npos);
        EXPECT_GT(log.size(), log.find("Missing signal definition") + 80) << log;
    }
}

// The path of a workspace file whose load failed, in the load's line and in
// the line that refuses a write over it.
TEST(LogQuoting, FailedWorkspacePath)
{
    testsupport::TemporaryFolder folder;
    const std::vector<QuotingCase> names = {
        {"a line end", "w\nERROR: forged.xzel", "w\\x0AERROR: forged.xzel"},
        {"an ESC", std::string("w\x1B[31mred.xzel"), "w\\x1B[31mred.xzel"},
    };
    for (const QuotingCase& test : names) {
        SCOPED_TRACE(test.name);
        const std::string path = folder.Write(test.input, "<XZEL><Quarvel><NetConfig>");
        const std::string shown = folder.File(test.shown);
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        ASSERT_FALSE(root.LoadWorkspace(path.c_str()));
        const std::string load = root.GetLog();
        EXPECT_EQ(load, "ERROR: Workspace file \"" + shown + "\" ends before its document element is complete.\n");
        ASSERT_FALSE(root.SaveWorkspace(path.c_str()));
        const std::string refusal = "ERROR: Workspace file \"" + shown +
                                    "\" was not saved: its load failed, and saving over it would put the part that "
                                    "was read in the place of the whole file.\n";
        std::printf("[ %s%s ]\n", load.c_str(), root.GetLog());
        EXPECT_EQ(std::string(root.GetLog()), refusal);
        EXPECT_NE(std::string(config->GetLog()).find(refusal), std::string::npos) << config->GetLog();
        EXPECT_FALSE(HoldsRawControlByte(config->GetLog())) << config->GetLog();
    }
}
