// Every ARXML file of the shared corpus loaded through NetConfig::LoadArxml,
// one case per file: the result, the networks made from its clusters and
// their messages; the CAN messages that an independent reader reads from the
// same files (expect/arxml-messages.tsv), compared one by one; and copies of
// a cantools system description whose packages are renamed. Skipped with a
// message when the corpus or the table is absent.
#include "support/CorpusFiles.h"
#include "support/TemporaryFolder.h"

#include "arxml/ArxmlFileFormat.h"
#include "arxml/NetConfigArxmlFile.h"
#include "dbc/DbcFileFormat.h"
#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetSignal.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
    const fs::path folder = corpus::Folder("arxml");
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".arxml" && it->is_regular_file(error)) {
            files.push_back(it->path().lexically_relative(folder).generic_string());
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
        // The PDUs of its containers (and one PDU of each container) are no
        // frames of their own: five frames, each its message.
        {"canmatrix/tests/files/arxml/ARXMLContainerTest.arxml", {{"New_CanCluster"}, {5}}},
        {"canmatrix/tests/files/arxml/ARXMLSecuredPDUTest.arxml", {{"CAN"}, {2}}},
        {"canmatrix/tests/files/arxml/ARXML_min_max.arxml", {{"New_CanCluster"}, {1}}},
        {"canmatrix/tests/files/arxml/MyECU.ecuc.arxml", {{"ActiveEcuC"}, {2}}},
        {"canmatrix/tests/files/arxml/test.arxml", {{"CAN"}, {28}}},
        {"canmatrix/tests/reference/from_dbc/test.arxml", {{"CAN"}, {2}}},
        {"canmatrix/tests/reference/from_dbf/test.arxml", {{"CAN"}, {2}}},
        {"canmatrix/tests/reference/from_json/test.arxml", {{"CAN"}, {2}}},
        {"canmatrix/tests/reference/from_kcd/test.arxml", {{"test.kcd"}, {26}}},
        {"canmatrix/tests/reference/from_sym/test.arxml", {{"CAN"}, {28}}},
        {"canmatrix/tests/reference/from_xls/test.arxml", {{"CAN"}, {25}}},
        {"cantools/tests/files/arxml/compu_method_no_category.arxml", {{"MY_CLUSTER"}, {1}}},
        {"cantools/tests/files/arxml/ecu-extract-4.2.arxml", {{"MyEcu0"}, {3}}},
        {"cantools/tests/files/arxml/system-3.2.3.arxml", {{"Network"}, {2}}},
        {"cantools/tests/files/arxml/system-4.2.arxml", {{"Cluster0"}, {8}}},
        {"cantools/tests/files/arxml/system-DAI-3.1.2.arxml", {}},
        {"cantools/tests/files/arxml/system-bad-root-tag-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-dangling-reference-4.2.arxml", {{"Cluster0"}, {0}}},
        {"cantools/tests/files/arxml/system-float-limits-missing-compu-scale-4.2.arxml", {{"MY_CLUSTER"}, {1}}},
        {"cantools/tests/files/arxml/system-float-values.arxml", {{"CCB"}, {1}}},
        {"cantools/tests/files/arxml/system-illegal-namespace-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-illegal-root-4.2.arxml", {}},
        {"cantools/tests/files/arxml/system-illegal-version-4.2.2.1.0.arxml", {}},
        {"cantools/tests/files/arxml/system-missing-denominator-4.2.arxml", {{"Cluster0"}, {1}}},
        {"cantools/tests/files/arxml/system-missing-factor-4.2.arxml", {{"Cluster0"}, {1}}},
        {"cantools/tests/files/arxml/system-missing-rational-4.2.arxml", {{"Cluster0"}, {1}}},
    };
    return expected;
}

class ArxmlNetCorpus : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty()) {
            GTEST_SKIP() << "no ARXML corpus below " << corpus::Folder("arxml");
        }
    }
};

TEST_P(ArxmlNetCorpus, LoadsAsOneNetworkPerCluster)
{
    NetConfig config(&Formats());
    const NetLoadResult result = config.LoadArxml((corpus::Folder("arxml") / GetParam()).string().c_str());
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

// ---- The messages an independent reader reads -----------------------------------

// One CAN message as both readers describe it: identifier, extended flag,
// length and its signals as "start:length:order:factor:offset" (order I for
// little endian, M for big endian, where a signal within one byte that
// gives none counts as I), sorted. Names are left out: the readers name
// signals after different elements.
struct CanMessage {
    uint64_t id = 0;
    bool extended = false;
    uint64_t length = 0;
    std::vector<std::string> signals;
    std::string names; // informative

    std::string Describe() const
    {
        std::string text = std::to_string(id) + (extended ? "x" : "") + " [" + std::to_string(length) + "]";
        for (const std::string& signal : signals) {
            text += " " + signal;
        }
        return text;
    }
};

// A number as the table writes it: the shortest text that reads back the same.
std::string NumberText(double value)
{
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

double ReadNumber(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

fs::path ExpectTable()
{
    return fs::path(QUARVEL_CORPUS_DIR).parent_path() / "expect" / "arxml-messages.tsv";
}

// The table's messages by corpus file (the path below the ARXML folder).
const std::map<std::string, std::vector<CanMessage>>& ExpectedMessages()
{
    static const std::map<std::string, std::vector<CanMessage>> table = [] {
        std::map<std::string, std::vector<CanMessage>> messages;
        std::ifstream in(ExpectTable());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::vector<std::string> columns;
            std::stringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) {
                columns.push_back(field);
            }
            columns.resize(5);
            CanMessage message;
            message.id = std::stoull(columns[1]);
            message.extended = columns[2] == "1";
            message.length = std::stoull(columns[3]);
            std::stringstream signals(columns[4]);
            for (std::string signal; std::getline(signals, signal, ',');) {
                // name:start:length:order:factor:offset
                std::vector<std::string> parts;
                std::stringstream pieces(signal);
                for (std::string piece; std::getline(pieces, piece, ':');) {
                    parts.push_back(piece);
                }
                parts.resize(6);
                message.signals.push_back(parts[1] + ":" + parts[2] + ":" + parts[3] + ":" +
                                          NumberText(ReadNumber(parts[4])) + ":" + NumberText(ReadNumber(parts[5])));
                message.names += parts[0] + " ";
            }
            std::sort(message.signals.begin(), message.signals.end());
            const std::string file = fs::path(columns[0]).lexically_relative("arxml").generic_string();
            messages[file].push_back(std::move(message));
        }
        return messages;
    }();
    return table;
}

std::vector<std::string> TableFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : ExpectedMessages()) {
        files.push_back(entry.first);
    }
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

// The CAN messages of every CAN network that LoadArxml makes of the file.
std::vector<CanMessage> LoadedMessages(const fs::path& path, std::string& log)
{
    NetConfig config(&Formats());
    const NetLoadResult result = config.LoadArxml(path.string().c_str());
    NanoXML::TakeLog();
    log = config.GetLog();
    std::vector<CanMessage> messages;
    if (result != NetLoadResult::Ok) {
        return messages;
    }
    for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        if (database.GetProtocol() != NetProtocol::Can) {
            continue;
        }
        for (size_t m = 0; m < database.GetMessageCount(); ++m) {
            const INetMessage& source = *database.GetMessage(m);
            CanMessage message;
            message.id = source.GetId() & 0x7FFFFFFFu;
            message.extended = (source.GetId() & 0x80000000u) != 0;
            message.length = source.GetSize();
            for (size_t k = 0; k < source.GetSignalCount(); ++k) {
                const INetSignal& signal = *source.GetSignal(k);
                const char* order = signal.GetByteOrder() == NetByteOrder::BigEndian ? "M" : "I";
                message.signals.push_back(std::to_string(signal.GetStartBit()) + ":" +
                                          std::to_string(signal.GetBitSize()) + ":" + order + ":" +
                                          NumberText(signal.GetFactor()) + ":" + NumberText(signal.GetOffset()));
                message.names += std::string(signal.GetName()) + " ";
            }
            std::sort(message.signals.begin(), message.signals.end());
            message.names = std::string(source.GetName()) + ": " + message.names;
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

// Where the independent reader is wrong by the format's own rules: what ours
// reads instead, by file and identifier.
struct TheirFault {
    const char* file;
    uint64_t id;
    const char* ours;
};

// The three canmatrix exports of one DBC give someTestSignal a release-3
// data type whose COMPU-METHOD has the rational coefficients 1 + 5x (the
// DBC it was made from says factor 5, offset 1); the other reader passes
// over a computation method without CATEGORY and reads factor 1, offset 0.
const TheirFault kTheirFaults[] = {
    {"canmatrix/tests/reference/from_dbc/test.arxml", 291, "291 [8] 20:3:I:1:0 3:11:M:5:1"},
    {"canmatrix/tests/reference/from_dbf/test.arxml", 291, "291 [8] 20:3:I:1:0 3:11:M:5:1"},
    {"canmatrix/tests/reference/from_json/test.arxml", 291, "291 [8] 20:3:I:1:0 3:11:M:5:1"},
};

std::string ExpectedDescription(const std::string& file, const CanMessage& theirs)
{
    for (const TheirFault& fault : kTheirFaults) {
        if (file == fault.file && theirs.id == fault.id) {
            return fault.ours;
        }
    }
    return theirs.Describe();
}

class ArxmlIndependentReader : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty()) {
            GTEST_SKIP() << "no table " << ExpectTable() << " or no ARXML corpus";
        }
        if (!fs::is_regular_file(corpus::Folder("arxml") / GetParam())) {
            GTEST_SKIP() << GetParam() << " is absent";
        }
    }
};

TEST_P(ArxmlIndependentReader, ReadsTheSameCanMessages)
{
    std::string log;
    const std::vector<CanMessage> loaded = LoadedMessages(corpus::Folder("arxml") / GetParam(), log);
    for (const CanMessage& expected : ExpectedMessages().at(GetParam())) {
        const auto found = std::find_if(loaded.begin(), loaded.end(), [&expected](const CanMessage& message) {
            return message.id == expected.id && message.extended == expected.extended;
        });
        if (found == loaded.end()) {
            ADD_FAILURE() << "no message " << expected.Describe() << " (" << expected.names << ")\n" << log;
            continue;
        }
        EXPECT_EQ(found->Describe(), ExpectedDescription(GetParam(), expected))
            << "ours: " << found->names << "\ntheirs: " << expected.names;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ArxmlIndependentReader, testing::ValuesIn(TableFiles()), CaseName);

// ---- Single files ----------------------------------------------------------------

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

const char* const kSystem42 = "cantools/tests/files/arxml/system-4.2.arxml";

// Loads the file of that name below the corpus folder into config and takes
// the reader's log; skips the test when the file is absent. Call it through
// ASSERT_NO_FATAL_FAILURE and return when IsSkipped().
void LoadCorpusFile(const std::string& name, NetConfig& config)
{
    const fs::path path = corpus::Folder("arxml") / name;
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    ASSERT_EQ(config.LoadArxml(path.string().c_str()), NetLoadResult::Ok);
    NanoXML::TakeLog();
}

TEST(ArxmlNetCorpusFile, SystemDescriptionClusterValues)
{
    NetConfig config(&Formats());
    ASSERT_NO_FATAL_FAILURE(LoadCorpusFile(kSystem42, config));
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& database = *config.GetNetDataBase(0);
    EXPECT_EQ(database.GetProtocol(), NetProtocol::Can);
    ASSERT_NE(database.FindPropertyByName("Baudrate"), nullptr);
    EXPECT_STREQ(database.FindPropertyByName("Baudrate")->GetValue(), "500000");
    ASSERT_NE(database.FindAttributeByName("CAN FD baudrate"), nullptr);
    EXPECT_STREQ(database.FindAttributeByName("CAN FD baudrate")->GetValue(), "2000000");
}

// What a network of a NetConfig holds, as text: name and protocol; each
// message with identifier, size and its signals (start, size, byte order,
// factor, offset, unit); each ECU with what it sends and receives.
std::string DescribeNetworks(const NetConfig& config)
{
    std::string text;
    for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        text += std::string("network ") + database.GetName() + " " +
                std::to_string(static_cast<int>(database.GetProtocol())) + "\n";
        for (size_t m = 0; m < database.GetMessageCount(); ++m) {
            const INetMessage& message = *database.GetMessage(m);
            text += std::string(" message ") + message.GetName() + " " + std::to_string(message.GetId()) + " " +
                    std::to_string(message.GetSize()) + "\n";
            for (size_t k = 0; k < message.GetSignalCount(); ++k) {
                const INetSignal& signal = *message.GetSignal(k);
                text += std::string("  signal ") + signal.GetName() + " " + std::to_string(signal.GetStartBit()) + " " +
                        std::to_string(signal.GetBitSize()) + " " +
                        std::to_string(static_cast<int>(signal.GetByteOrder())) + " " +
                        NumberText(signal.GetFactor()) + " " + NumberText(signal.GetOffset()) + " " +
                        signal.GetUnit() + "\n";
            }
        }
        for (size_t e = 0; e < database.GetEcuCount(); ++e) {
            const INetEcu& ecu = *database.GetEcu(e);
            text += std::string(" ecu ") + ecu.GetName() + " sends";
            for (size_t k = 0; k < ecu.GetTxMessageCount(); ++k) {
                text += std::string(" ") + ecu.GetTxMessage(k)->GetName();
            }
            text += " receives";
            for (size_t k = 0; k < ecu.GetRxMessageCount(); ++k) {
                text += std::string(" ") + ecu.GetRxMessage(k)->GetName();
            }
            text += "\n";
        }
    }
    return text;
}

struct LoadedNetworks {
    NetLoadResult result = NetLoadResult::Failed;
    std::string networks;
    std::string log;
};

LoadedNetworks LoadNetworks(const std::string& path)
{
    NetConfig config(&Formats());
    LoadedNetworks loaded;
    loaded.result = config.LoadArxml(path.c_str());
    NanoXML::TakeLog();
    loaded.networks = DescribeNetworks(config);
    loaded.log = config.GetLog();
    return loaded;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The text with the package of that short name, and the paths into it,
// renamed.
std::string RenamePackage(std::string text, const std::string& from, const std::string& to)
{
    ReplaceAll(text, "<SHORT-NAME>" + from + "</SHORT-NAME>", "<SHORT-NAME>" + to + "</SHORT-NAME>");
    ReplaceAll(text, ">/" + from + "/", ">/" + to + "/");
    return text;
}

// The ECUs that system-4.2 declares (tied to the cluster by its network
// management, sending and receiving by their PDU groups; no frame ports),
// as the independent reader lists them: three nodes. A PDU is sent and
// received in every message it reaches the bus in: a payload in its secured
// PDU's, a part of the multiplexed PDU in that one's (the groups list the
// parts), a contained PDU also in its container's (DJ and Dancer both send
// OneToContainThemAll, as the independent reader has it).
TEST(ArxmlNetCorpusFile, SystemDescriptionDeclaresItsEcus)
{
    const fs::path path = corpus::Folder("arxml") / kSystem42;
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    const LoadedNetworks loaded = LoadNetworks(path.string());
    ASSERT_EQ(loaded.result, NetLoadResult::Ok);
    for (const char* ecu :
         {" ecu DJ sends OneToContainThemAll message1 message4 receives OneToContainThemAll alarm_status message2 "
          "message3_secured multiplexed_message\n",
          " ecu Dancer sends OneToContainThemAll message2 message3_secured multiplexed_message receives "
          "OneToContainThemAll alarm_status message1 message4\n",
          " ecu Guard sends alarm_status receives\n"}) {
        EXPECT_NE(loaded.networks.find(ecu), std::string::npos) << ecu << "\n" << loaded.networks;
    }
    // Signals that are read whole log nothing; the signed codings other than
    // two's complement, which the network model does not know, a line each.
    EXPECT_EQ(loaded.log, "Signal: Signal2_1C is signed in the encoding 1C: read as two's complement.\r\n"
                          "Signal: Signal2_SM is signed in the encoding SM: read as two's complement.\r\n"
                          "No pdu ref for frame triggering: MessageWithoutPDU.\r\n");
}

// The codings and receivers cantools reads from system-4.2: the signals of
// base types 2C, 1C and SM are signed (1C and SM read as two's complement,
// with a line each), the IEEE754 one is floating point; DJ receives 14
// signals, Dancer 9 (the multiplexed message's among DJ's, through the parts
// its PDU group lists).
TEST(ArxmlNetCorpusFile, SystemDescriptionSignalCodingsAndReceivedSignals)
{
    NetConfig config(&Formats());
    ASSERT_NO_FATAL_FAILURE(LoadCorpusFile(kSystem42, config));
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& database = *config.GetNetDataBase(0);
    std::vector<std::string> isSigned;
    std::vector<std::string> floating;
    for (size_t m = 0; m < database.GetMessageCount(); ++m) {
        const INetMessage& message = *database.GetMessage(m);
        for (size_t k = 0; k < message.GetSignalCount(); ++k) {
            const INetSignal& signal = *message.GetSignal(k);
            const std::string where = std::to_string(message.GetId() & 0x7FFFFFFFu) + ":" +
                                      std::to_string(signal.GetStartBit());
            if (signal.GetSignType() == NetSignType::Signed) {
                isSigned.push_back(where);
            }
            if (signal.GetValueType() == NetValueType::Float32) {
                floating.push_back(where);
            }
        }
    }
    std::sort(isSigned.begin(), isSigned.end());
    EXPECT_EQ(isSigned, (std::vector<std::string>{"101:0", "101:16", "101:32", "4:0", "4:3", "4:3", "4:4", "4:8",
                                                  "6:18"}));
    EXPECT_EQ(floating, (std::vector<std::string>{"5:40"}));
    const std::pair<const char*, size_t> received[] = {{"DJ", 14}, {"Dancer", 9}, {"Guard", 0}};
    for (const auto& ecu : received) {
        ASSERT_NE(database.FindEcuByName(ecu.first), nullptr) << ecu.first;
        EXPECT_EQ(database.FindEcuByName(ecu.first)->GetRxSignalCount(), ecu.second) << ecu.first;
    }
}

// Package names are the author's: copies of system-4.2 whose packages carry
// the names that other tools give them (two packages of one name among
// them) give the networks of the original, with the same log.
TEST(ArxmlNetCorpusFile, RenamedPackagesGiveTheSameNetworks)
{
    const fs::path original = corpus::Folder("arxml") / kSystem42;
    if (!fs::is_regular_file(original)) {
        GTEST_SKIP() << original << " is absent";
    }
    const LoadedNetworks expected = LoadNetworks(original.string());
    ASSERT_EQ(expected.result, NetLoadResult::Ok);
    ASSERT_NE(expected.networks.find("network Cluster0"), std::string::npos) << expected.networks;
    struct Renaming {
        const char* from;
        const char* to;
    };
    const std::vector<std::vector<Renaming>> cases = {
        {{"NMPdu", "PDU"}},
        {{"ISignalIPdu", "PDU"}},
        {{"Unit", "PDU"}},
        {{"NMConfig", "Cluster"}},
        {{"Unit", "Pdus"}},
        {{"NMConfig", "CommunicationClusters"}},
        {{"Cluster", "Clusters"}},
        {{"ISignalIPdu", "PDU"}, {"NMPdu", "Pdus"}, {"Cluster", "CommunicationClusters"}, {"Unit", "Cluster"}},
    };
    const std::string text = ReadBytes(original);
    testsupport::TemporaryFolder folder;
    for (const auto& renamings : cases) {
        std::string variant = text;
        std::string name;
        for (const Renaming& renaming : renamings) {
            ASSERT_NE(variant.find(std::string("<SHORT-NAME>") + renaming.from + "</SHORT-NAME>"), std::string::npos);
            variant = RenamePackage(variant, renaming.from, renaming.to);
            name += std::string(renaming.from) + " to " + renaming.to + "; ";
        }
        SCOPED_TRACE(name);
        const LoadedNetworks loaded = LoadNetworks(folder.Write("variant.arxml", variant));
        EXPECT_EQ(loaded.result, NetLoadResult::Ok);
        EXPECT_EQ(loaded.networks, expected.networks);
        EXPECT_EQ(loaded.log, expected.log);
    }
}

// ARXMLContainerTest written as DBC: five frames, each a message with its
// identifier (before: 17 messages, 12 of them "BO_ 0", and signal names that
// begin with a digit, which cantools refused). Our DBC reader reads it whole.
TEST(ArxmlNetCorpusFile, ContainerTestWrittenAsDbc)
{
    static const NetFileFormats formats{DbcFileFormat(), ArxmlFileFormat()};
    NetConfig config(&formats);
    ASSERT_NO_FATAL_FAILURE(LoadCorpusFile("canmatrix/tests/files/arxml/ARXMLContainerTest.arxml", config));
    if (IsSkipped()) {
        return;
    }
    testsupport::TemporaryFolder folder;
    const std::string written = folder.File("container.dbc");
    ASSERT_TRUE(config.SaveDataBaseAsDbc(written.c_str(), 0)) << config.GetLog();
    NetConfigDbcFile dbc;
    ASSERT_TRUE(dbc.Load(written.c_str())) << dbc.GetLog();
    EXPECT_EQ(dbc.GetStatus(), DbcLoadStatus::Loaded) << dbc.GetLog();
    std::vector<std::string> messages;
    for (size_t i = 0; i < dbc.GetMessagesCount(); ++i) {
        const IDbcMessage& message = *dbc.GetMessage(i);
        messages.push_back(std::to_string(message.GetId()) + " " + message.GetName() + " " +
                           std::to_string(message.GetSize()) + " " + std::to_string(message.GetSignalsCount()));
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"100 Container 16 0", "101 PDU 2 2", "99 SmallSignalsContainer 15 0",
                                                  "1 PDUCont 30 0", "2 Cont2PDUs 32 0"}));
}

// The container PDU Cont2PDUs answers its own LENGTH, 30; its frame, and so
// its message, is 32 bytes (before: the PDU answered 32).
TEST(ArxmlNetCorpusFile, ContainerPduKeepsItsOwnLength)
{
    const fs::path path = corpus::Folder("arxml") / "canmatrix/tests/files/arxml/ARXMLContainerTest.arxml";
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    NetConfigArxmlFile file;
    ASSERT_TRUE(file.Load(path.string().c_str()));
    NanoXML::TakeLog();
    const IArxmlPdu* container = nullptr;
    for (size_t i = 0; i < file.GetPduCount(); ++i) {
        if (std::string(file.GetPdu(i)->GetName()) == "Cont2PDUs") {
            container = file.GetPdu(i);
        }
    }
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetLength(), 30u);
    EXPECT_EQ(container->GetId(), 2u);
}

// ---- Release-3 fixtures --------------------------------------------------------

// A release-3 system description: a CAN cluster whose frame F1 (0x123, 8
// bytes) carries the PDU that pduRef (its PDU-REF) names, frame F2 (0x12,
// 8 bytes) the PDU Plain; pduPackages hold the PDUs.
std::string Release3System(const std::string& pduRef, const std::string& pduPackages)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/3.2.3\" xsi:schemaLocation=\"http://autosar.org/3.2.3 AUTOSAR_323.xsd\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><TOP-LEVEL-PACKAGES>"
           "<AR-PACKAGE><SHORT-NAME>Cluster</SHORT-NAME><ELEMENTS><CAN-CLUSTER><SHORT-NAME>CAN</SHORT-NAME>"
           "<SPEED>500000</SPEED><PHYSICAL-CHANNELS><PHYSICAL-CHANNEL><SHORT-NAME>CAN</SHORT-NAME>"
           "<FRAME-TRIGGERINGSS>"
           "<CAN-FRAME-TRIGGERING><SHORT-NAME>T1</SHORT-NAME><FRAME-REF DEST=\"FRAME\">/Frame/F1</FRAME-REF>"
           "<CAN-ADDRESSING-MODE>STANDARD</CAN-ADDRESSING-MODE><IDENTIFIER>291</IDENTIFIER></CAN-FRAME-TRIGGERING>"
           "<CAN-FRAME-TRIGGERING><SHORT-NAME>T2</SHORT-NAME><FRAME-REF DEST=\"FRAME\">/Frame/F2</FRAME-REF>"
           "<CAN-ADDRESSING-MODE>STANDARD</CAN-ADDRESSING-MODE><IDENTIFIER>18</IDENTIFIER></CAN-FRAME-TRIGGERING>"
           "</FRAME-TRIGGERINGSS><I-PDU-TRIGGERINGS>"
           "<I-PDU-TRIGGERING><SHORT-NAME>TP</SHORT-NAME><I-PDU-REF DEST=\"SIGNAL-I-PDU\">/PDUS/Payload</I-PDU-REF>"
           "</I-PDU-TRIGGERING>"
           "<I-PDU-TRIGGERING><SHORT-NAME>TQ</SHORT-NAME><I-PDU-REF DEST=\"SIGNAL-I-PDU\">/PDUS/Plain</I-PDU-REF>"
           "</I-PDU-TRIGGERING></I-PDU-TRIGGERINGS>"
           "</PHYSICAL-CHANNEL></PHYSICAL-CHANNELS></CAN-CLUSTER></ELEMENTS></AR-PACKAGE>"
           "<AR-PACKAGE><SHORT-NAME>Frame</SHORT-NAME><ELEMENTS>"
           "<FRAME><SHORT-NAME>F1</SHORT-NAME><FRAME-LENGTH>8</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>"
           "<PDU-TO-FRAME-MAPPING><SHORT-NAME>M1</SHORT-NAME>" + pduRef + "</PDU-TO-FRAME-MAPPING>"
           "</PDU-TO-FRAME-MAPPINGS></FRAME>"
           "<FRAME><SHORT-NAME>F2</SHORT-NAME><FRAME-LENGTH>8</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>"
           "<PDU-TO-FRAME-MAPPING><SHORT-NAME>M2</SHORT-NAME><PDU-REF DEST=\"SIGNAL-I-PDU\">/PDUS/Plain</PDU-REF>"
           "</PDU-TO-FRAME-MAPPING></PDU-TO-FRAME-MAPPINGS></FRAME>"
           "</ELEMENTS></AR-PACKAGE>" +
           pduPackages +
           "<AR-PACKAGE><SHORT-NAME>ISignal</SHORT-NAME><ELEMENTS><I-SIGNAL><SHORT-NAME>Speed value</SHORT-NAME>"
           "<SYSTEM-SIGNAL-REF DEST=\"SYSTEM-SIGNAL\">/Signal/Speed value</SYSTEM-SIGNAL-REF></I-SIGNAL>"
           "</ELEMENTS></AR-PACKAGE>"
           "<AR-PACKAGE><SHORT-NAME>Signal</SHORT-NAME><ELEMENTS><SYSTEM-SIGNAL><SHORT-NAME>Speed value</SHORT-NAME>"
           "<LENGTH>12</LENGTH></SYSTEM-SIGNAL></ELEMENTS></AR-PACKAGE>"
           "</TOP-LEVEL-PACKAGES></AUTOSAR>\n";
}

const char* const kR3Mapping =
    "<SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING><SHORT-NAME>m</SHORT-NAME>"
    "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-FIRST</PACKING-BYTE-ORDER>"
    "<SIGNAL-REF DEST=\"I-SIGNAL\">/ISignal/Speed value</SIGNAL-REF><START-POSITION>7</START-POSITION>"
    "</I-SIGNAL-TO-I-PDU-MAPPING></SIGNAL-TO-PDU-MAPPINGS>";

std::string R3Package(const std::string& name, const std::string& elements)
{
    return "<AR-PACKAGE><SHORT-NAME>" + name + "</SHORT-NAME><ELEMENTS>" + elements + "</ELEMENTS></AR-PACKAGE>";
}

std::string SignalPdu(const std::string& name, const std::string& length, bool withSignal)
{
    return "<SIGNAL-I-PDU><SHORT-NAME>" + name + "</SHORT-NAME><LENGTH>" + length + "</LENGTH>" +
           (withSignal ? kR3Mapping : "") + "</SIGNAL-I-PDU>";
}

// Release 3: the PDUs of the package PDUS, of a sub-package of it or of a
// package of another name give one network, the same in every case.
TEST(ArxmlNetReleaseThree, PdusInASubPackageOrAnotherPackageGiveTheSameNetwork)
{
    const std::string plainRef = "<PDU-REF DEST=\"SIGNAL-I-PDU\">/PDUS/Payload</PDU-REF>";
    const std::string both = SignalPdu("Payload", "64", true) + SignalPdu("Plain", "64", false);
    testsupport::TemporaryFolder folder;
    const LoadedNetworks expected = LoadNetworks(folder.Write("flat.arxml", Release3System(plainRef, R3Package("PDUS", both))));
    ASSERT_EQ(expected.result, NetLoadResult::Ok);
    EXPECT_EQ(expected.networks, "network CAN 1\n"
                                 " message Payload 291 8\n"
                                 "  signal Speed value 7 12 1 1 0 \n"
                                 " message Plain 18 8\n");
    EXPECT_EQ(expected.log, "");
    const std::string variants[] = {
        "<AR-PACKAGE><SHORT-NAME>PDUS</SHORT-NAME><SUB-PACKAGES>" + R3Package("Can", both) +
            "</SUB-PACKAGES></AR-PACKAGE>",
        R3Package("Com", both),
        R3Package("PDUS", SignalPdu("Payload", "64", true)) + R3Package("More", SignalPdu("Plain", "64", false)),
        "<AR-PACKAGE><SHORT-NAME>Com</SHORT-NAME><SUB-PACKAGES>" + R3Package("PDU", both) +
            "</SUB-PACKAGES></AR-PACKAGE>",
    };
    for (const std::string& packages : variants) {
        SCOPED_TRACE(packages);
        const LoadedNetworks loaded = LoadNetworks(folder.Write("variant.arxml", Release3System(plainRef, packages)));
        EXPECT_EQ(loaded.result, NetLoadResult::Ok);
        EXPECT_EQ(loaded.networks, expected.networks);
        EXPECT_EQ(loaded.log, expected.log);
    }
}

// Release 3: a frame that carries a secured PDU (referred to with the DEST
// of a signal PDU; its payload named by PAYLOAD-REF without DEST) is its
// message, with the frame's identifier and length and the payload's
// signals; the payload, which no frame carries, is no message of its own.
TEST(ArxmlNetReleaseThree, FrameOfASecuredPduKeepsItsIdAndLength)
{
    const std::string securedRef = "<PDU-REF DEST=\"SIGNAL-I-PDU\">/PDUS/Secured</PDU-REF>";
    const std::string pdus =
        R3Package("PDUS", "<SECURED-I-PDU><SHORT-NAME>Secured</SHORT-NAME><PAYLOAD-REF>/PDUS/ThePayload</PAYLOAD-REF>"
                          "</SECURED-I-PDU><PAYLOAD><SHORT-NAME>ThePayload</SHORT-NAME>"
                          "<I-PDU-REF>/PDUS/Payload</I-PDU-REF></PAYLOAD>" +
                              SignalPdu("Payload", "64", true) + SignalPdu("Plain", "64", false));
    testsupport::TemporaryFolder folder;
    const LoadedNetworks loaded = LoadNetworks(folder.Write("secured.arxml", Release3System(securedRef, pdus)));
    ASSERT_EQ(loaded.result, NetLoadResult::Ok);
    EXPECT_EQ(loaded.networks, "network CAN 1\n"
                               " message Secured 291 8\n"
                               "  signal Speed value 7 12 1 1 0 \n"
                               " message Plain 18 8\n");
    EXPECT_EQ(loaded.log, "Missing length of pdu: Secured.\r\n");
}

// The corpus file of that case gives the same.
TEST(ArxmlNetCorpusFile, ReleaseThreeSecuredPduFrame)
{
    const fs::path path = corpus::Folder("arxml") / "canmatrix/tests/files/arxml/ARXMLSecuredPDUTest.arxml";
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    const LoadedNetworks loaded = LoadNetworks(path.string());
    ASSERT_EQ(loaded.result, NetLoadResult::Ok);
    EXPECT_NE(loaded.networks.find(" message secPdu 291 8\n  signal someTestSignal 3 11 1 5 1 \n"), std::string::npos)
        << loaded.networks;
    EXPECT_EQ(loaded.networks.find("PDU_testFrame1"), std::string::npos) << loaded.networks;
}

} // namespace
