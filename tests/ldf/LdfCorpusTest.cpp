// Every LDF file of the corpus, read by the reader and, for comparison, by a
// plain reading of its text in the test: its protocol version and its nodes.
#include "LdfCorpus.h"

#include "ldf/NetConfigLdfFile.h"
#include "quarvel/ILdfNode.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// The text without its block and line comments (quoted text kept as it is).
std::string WithoutComments(const std::string& text)
{
    std::string code;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quoted) {
            quoted = text[i] != '"';
            code += text[i];
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            code += ' ';
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
            code += '\n';
        } else {
            quoted = text[i] == '"';
            code += text[i];
        }
    }
    return code;
}

struct PlainReading {
    std::string protocolVersion;
    std::vector<std::string> nodes; // the master first, then the slaves
};

PlainReading ReadPlainly(const std::string& path)
{
    size_t size = 0;
    const auto bytes = ReadFileContents(path, size);
    const std::string code = WithoutComments(std::string(bytes.get(), size));
    PlainReading reading;
    std::smatch match;
    if (std::regex_search(code, match, std::regex("LIN_protocol_version\\s*=\\s*\"([^\"]*)\""))) {
        reading.protocolVersion = match[1];
    }
    if (!std::regex_search(code, match, std::regex("\\bNodes\\s*\\{([^}]*)\\}"))) {
        return reading;
    }
    const std::string nodes = match[1];
    std::smatch part;
    if (std::regex_search(nodes, part, std::regex("Master\\s*:\\s*([^,\\s]+)"))) {
        reading.nodes.push_back(part[1]);
    }
    if (std::regex_search(nodes, part, std::regex("Slaves\\s*:([^;]*);"))) {
        const std::string slaves = part[1];
        const std::regex name("[^,\\s]+");
        for (auto it = std::sregex_iterator(slaves.begin(), slaves.end(), name);
             it != std::sregex_iterator(); ++it) {
            reading.nodes.push_back(it->str());
        }
    }
    return reading;
}

// Files whose read a header statement refuses, as specified, before their
// Nodes section: the code and the first log line.
struct KnownStop {
    const char* file;
    uint8_t code;
    const char* log;
};

const KnownStop kKnownStops[] = {
    {"ldfparser/tests/ldf/no_signal_subscribers.ldf", 16, "Check Channel_name. Line(11) Channel_name = \"\";.\r\n"},
};

const KnownStop* FindKnownStop(const std::string& path)
{
    for (const KnownStop& stop : kKnownStops) {
        const std::string suffix = std::string("/") + stop.file;
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return &stop;
        }
    }
    return nullptr;
}

class LdfCorpusTest : public ldftest::LdfCorpusFileTest {};

TEST_P(LdfCorpusTest, ReadsProtocolVersionAndNodes)
{
    const PlainReading expected = ReadPlainly(GetParam());
    NetConfigLdfFile file;
    const bool loaded = file.Load(GetParam().c_str());
    EXPECT_EQ(file.IsLoaded(), loaded);
    EXPECT_NE(file.GetErrorCode(), 255);
    EXPECT_NE(file.GetErrorCode(), 254) << file.GetLog();
    EXPECT_STREQ(file.GetProtocolVersion(), expected.protocolVersion.c_str());
    std::vector<std::string> nodes;
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        nodes.emplace_back(file.GetNode(i)->GetName());
    }
    if (file.GetMasterNode() != nullptr) {
        EXPECT_EQ(file.GetMasterNodeIndex(), 0);
        EXPECT_EQ(file.GetSlaveNodesCount() + 1, file.GetNodesCount());
    }
    if (const KnownStop* stop = FindKnownStop(GetParam())) {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(file.GetErrorCode(), stop->code);
        EXPECT_EQ(std::string(file.GetLog()).rfind(stop->log, 0), 0u) << file.GetLog();
        EXPECT_EQ(nodes, std::vector<std::string>{}) << "the read stops before the Nodes section";
        return;
    }
    EXPECT_EQ(nodes, expected.nodes);
    // The sections of later readers are consumed whole: the read ends at the
    // end of the file, past every section keyword.
    EXPECT_TRUE(loaded) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), 0) << file.GetLog();
}

INSTANTIATE_TEST_SUITE_P(Corpus, LdfCorpusTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

} // namespace
