// Every ARXML file of the shared corpus loaded through NetConfig::LoadArxml,
// one case per file: the result, the networks made from its clusters and
// their messages; and a variant of a cantools system description whose PDU
// package carries the name the release-4 reader looks for. Skipped with a
// message when the corpus is absent.
#include "support/TemporaryFolder.h"

#include "arxml/ArxmlFileFormat.h"
#include "arxml/NetConfigArxmlFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlPdu.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder()
{
    return fs::path(QUARVEL_CORPUS_DIR) / "arxml";
}

const NetFileFormats& Formats()
{
    static const NetFileFormats formats{ArxmlFileFormat()};
    return formats;
}

// Paths below the corpus folder of every .arxml file, sorted; one empty path
// when there is none, so that an absent corpus shows as one skipped case.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(CorpusFolder(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".arxml" && it->is_regular_file(error)) {
            files.push_back(it->path().lexically_relative(CorpusFolder()).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

std::string CaseName(const testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty()) {
        return "CorpusAbsent";
    }
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The networks of a corpus file: name and message count of each.
struct Expected {
    std::vector<std::string> networks;
    std::vector<size_t> messages;
};

const std::map<std::string, Expected>& ExpectedNetworks()
{
    static const std::map<std::string, Expected> expected = {
        {"Adaptive-AUTOSAR/configuration/diagnostic_manager_manifest.arxml", {}},
        {"Adaptive-AUTOSAR/configuration/execution_manifest.arxml", {}},
        {"Adaptive-AUTOSAR/configuration/extended_vehicle_manifest.arxml", {}},
        {"Adaptive-AUTOSAR/configuration/health_monitoring_manifest.arxml", {}},
        {"canmatrix/tests/files/arxml/ARXMLCompuMethod1.arxml", {}},
        {"canmatrix/tests/files/arxml/ARXMLContainerTest.arxml", {}},
        {"canmatrix/tests/files/arxml/ARXMLSecuredPDUTest.arxml", {{"CAN"}, {0}}},
        {"canmatrix/tests/files/arxml/ARXML_min_max.arxml", {}},
        {"canmatrix/tests/files/arxml/MyECU.ecuc.arxml", {}},
        {"canmatrix/tests/files/arxml/test.arxml", {{"CAN"}, {0}}},
        {"canmatrix/tests/reference/from_dbc/test.arxml", {{"CAN"}, {0}}},
        {"canmatrix/tests/reference/from_dbf/test.arxml", {{"CAN"}, {0}}},
        {"canmatrix/tests/reference/from_json/test.arxml", {{"CAN"}, {0}}},
        {"canmatrix/tests/reference/from_kcd/test.arxml", {{"test.kcd"}, {0}}},
        {"canmatrix/tests/reference/from_sym/test.arxml", {{"CAN"}, {0}}},
        {"canmatrix/tests/reference/from_xls/test.arxml", {{"CAN"}, {0}}},
        {"cantools/tests/files/arxml/compu_method_no_category.arxml", {{"MY_CLUSTER"}, {0}}},
        {"cantools/tests/files/arxml/ecu-extract-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-3.2.3.arxml", {{"Network"}, {0}}},
        {"cantools/tests/files/arxml/system-4.2.arxml", {{"Cluster0"}, {0}}},
        {"cantools/tests/files/arxml/system-DAI-3.1.2.arxml", {}},
        {"cantools/tests/files/arxml/system-bad-root-tag-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-dangling-reference-4.2.arxml", {{"Cluster0"}, {0}}},
        {"cantools/tests/files/arxml/system-float-limits-missing-compu-scale-4.2.arxml", {{"MY_CLUSTER"}, {0}}},
        {"cantools/tests/files/arxml/system-float-values.arxml", {}},
        {"cantools/tests/files/arxml/system-illegal-namespace-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-illegal-root-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-illegal-version-4.2.2.1.0.arxml", {}},
        {"cantools/tests/files/arxml/system-missing-denominator-4.2.arxml", {{"Cluster0"}, {0}}},
        {"cantools/tests/files/arxml/system-missing-factor-4.2.arxml", {{"Cluster0"}, {0}}},
        {"cantools/tests/files/arxml/system-missing-rational-4.2.arxml", {{"Cluster0"}, {0}}},
    };
    return expected;
}

class ArxmlNetCorpus : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty()) {
            GTEST_SKIP() << "no ARXML corpus below " << CorpusFolder();
        }
    }
};

TEST_P(ArxmlNetCorpus, LoadsAsOneNetworkPerCluster)
{
    NetConfig config(&Formats());
    const NetLoadResult result = config.LoadArxml((CorpusFolder() / GetParam()).string().c_str());
    NanoXML::TakeLog();
    EXPECT_EQ(result, NetLoadResult::Ok);
    const auto expected = ExpectedNetworks().find(GetParam());
    ASSERT_NE(expected, ExpectedNetworks().end()) << "a corpus file without expectations";
    std::vector<std::string> names;
    std::vector<size_t> messages;
    for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        names.emplace_back(database.GetName());
        messages.push_back(database.GetMessageCount());
        EXPECT_TRUE(database.IsFromArxml());
        for (size_t m = 0; m < database.GetMessageCount(); ++m) {
            const INetMessage& message = *database.GetMessage(m);
            EXPECT_EQ(database.FindMessageByName(message.GetName()), &message);
        }
    }
    EXPECT_EQ(names, expected->second.networks);
    EXPECT_EQ(messages, expected->second.messages);
}

INSTANTIATE_TEST_SUITE_P(Files, ArxmlNetCorpus, testing::ValuesIn(CorpusFiles()), CaseName);

// ---- Single files ----------------------------------------------------------------

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

const char* const kSystem42 = "cantools/tests/files/arxml/system-4.2.arxml";

TEST(ArxmlNetCorpusFile, SystemDescriptionClusterValues)
{
    const fs::path path = CorpusFolder() / kSystem42;
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    NetConfig config(&Formats());
    ASSERT_EQ(config.LoadArxml(path.string().c_str()), NetLoadResult::Ok);
    NanoXML::TakeLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& database = *config.GetNetDataBase(0);
    EXPECT_EQ(database.GetProtocol(), NetProtocol::Can);
    ASSERT_NE(database.FindPropertyByName("Baudrate"), nullptr);
    EXPECT_STREQ(database.FindPropertyByName("Baudrate")->GetValue(), "500000");
    ASSERT_NE(database.FindAttributeByName("CAN FD baudrate"), nullptr);
    EXPECT_STREQ(database.FindAttributeByName("CAN FD baudrate")->GetValue(), "2000000");
}

// system-4.2 with its package ISignalIPdu, and the paths into it, renamed
// PDU, written to a temporary folder.
std::string RenamedPduPackage(const testsupport::TemporaryFolder& folder, const fs::path& original)
{
    std::string text = ReadBytes(original);
    const auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    };
    replaceAll("<SHORT-NAME>ISignalIPdu</SHORT-NAME>", "<SHORT-NAME>PDU</SHORT-NAME>");
    replaceAll(">/ISignalIPdu/", ">/PDU/");
    return folder.Write("system-4.2-pdu.arxml", text);
}

TEST(ArxmlNetCorpusFile, SystemDescriptionWithItsPduPackageRenamed)
{
    const fs::path original = CorpusFolder() / kSystem42;
    if (!fs::is_regular_file(original)) {
        GTEST_SKIP() << original << " is absent";
    }
    testsupport::TemporaryFolder folder;
    const std::string variant = RenamedPduPackage(folder, original);

    NetConfigArxmlFile file;
    ASSERT_TRUE(file.Load(variant.c_str()));
    NanoXML::TakeLog();
    EXPECT_EQ(file.GetPduCount(), 7u);
    ASSERT_EQ(file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *file.GetCluster(0);
    std::vector<std::string> listed;
    for (size_t i = 0; i < cluster.GetPduCount(); ++i) {
        listed.emplace_back(cluster.GetPdu(i)->GetName());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"message1", "message2", "message3"}));
    const IArxmlPdu* message1 = file.FindPduByName("message1");
    const IArxmlPdu* message2 = file.FindPduByName("message2");
    ASSERT_NE(message1, nullptr);
    ASSERT_NE(message2, nullptr);
    EXPECT_EQ(message1->GetId(), 5u);
    EXPECT_EQ(message1->GetLength(), 9u);
    EXPECT_TRUE(message1->IsStandardAddressing());
    EXPECT_FALSE(message1->IsExtendedAddressing());
    EXPECT_EQ(message2->GetId(), 6u);
    EXPECT_EQ(message2->GetLength(), 7u);
    EXPECT_TRUE(message2->IsExtendedAddressing());
    const std::string log = file.GetLog();
    // The frames of these triggerings carry PDUs that no PDU triggering of
    // the channel lists.
    for (const char* line : {"Pdu: multiplexed_message not found for frame triggering: multiplexed_message.\r\n"
                             "Pdu: message3_secured not found for frame triggering: message3.\r\n"
                             "Pdu: message4 not found for frame triggering: message4.\r\n"
                             "Pdu: OneToContainThemAll not found for frame triggering: OneToContainThemAll.\r\n"
                             "Pdu: alarm_status not found for frame triggering: AlarmStatus.\r\n"
                             "No pdu ref for frame triggering: MessageWithoutPDU.\r\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }

    NetConfig config(&Formats());
    ASSERT_EQ(config.LoadArxml(variant.c_str()), NetLoadResult::Ok);
    NanoXML::TakeLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& database = *config.GetNetDataBase(0);
    std::vector<std::string> messages;
    for (size_t i = 0; i < database.GetMessageCount(); ++i) {
        const INetMessage& message = *database.GetMessage(i);
        messages.push_back(std::string(message.GetName()) + " " + message.FindPropertyByName("ID")->GetValue() + " " +
                           message.FindPropertyByName("Size")->GetValue());
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"message1 5 9", "message2 6 7", "message3  4"}));
    EXPECT_EQ(std::string(config.GetLog()), log);
}

} // namespace
