/*
 * Checks the conversion of a DBC model into the generic network, and for CAN FD marks and
 * multiplexing also the way back into DBC text. The DbcToNetTest cases load one fixture file
 * through NetConfig::LoadDbc and look at its network, ECUs, messages, signals and value table. The
 * other cases build their input in memory, several through ConvertText, which reads a text and
 * calls ConvertDbcToNet directly. The helpers turn indexed getters into vectors, so that one
 * comparison covers content, order and count. The last cases cover the network name taken from the
 * path, the save flag, null arguments and a file of another format.
 */
#include "dbc/DbcToNet.h"

#include "core/NetFileFormatTable.h"
#include "dbc/DbcFileFormat.h"
#include "dbc/NetConfigDbcFile.h"
#include "dbc/NetToDbc.h"
#include "dbc/DbcWriter.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetSignal.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string Fixture(const char* name)
{
    return std::string(QUARVEL_TEST_DATA_DIR) + "/netmodel/" + name;
}

// Works for any object with the indexed property getters, here networks, ECUs, messages and
// signals. The pairs keep index order, so a comparison also fails on a moved, missing or
// additional property.
template <typename Object>
Pairs PropertiesOf(const Object& object)
{
    Pairs list;
    for (size_t i = 0; i < object.GetPropertyCount(); ++i) {
        list.emplace_back(object.GetProperty(i)->GetName(), object.GetProperty(i)->GetValue());
    }
    return list;
}

// The same for attributes, which the network keeps in a list apart from the properties: a message
// has "Size" as a property but "GenMsgCycleTime" as an attribute.
template <typename Object>
Pairs AttributesOf(const Object& object)
{
    Pairs list;
    for (size_t i = 0; i < object.GetAttributeCount(); ++i) {
        list.emplace_back(object.GetAttribute(i)->GetName(), object.GetAttribute(i)->GetValue());
    }
    return list;
}

// Calls name for 0 to count - 1 and copies each result. The callback must not return null, since a
// std::string cannot be built from it.
std::vector<std::string> Names(size_t count, const std::function<const char*(size_t)>& name)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        names.emplace_back(name(i));
    }
    return names;
}

// A DBC text read as a file and converted into a network; the file outlives
// the network, which refers to it.
struct Converted {
    // Members are destroyed in reverse order of declaration, so file has to stay in front of
    // config to be destroyed after it.
    NetConfigDbcFile file;
    NetConfig config{&StandardNetFileFormats()};
};

// Reads text into out.file and converts it into out.config's one network.
// Call it through ASSERT_NO_FATAL_FAILURE.
void ConvertText(Converted& out, const char* text)
{
    // The ASSERT_ macros return without a value and so need a void function, which is why the
    // result goes into out. A failure leaves only this function; the caller stops through
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(out.file.LoadText(text)) << out.file.GetLog();
    ConvertDbcToNet(&out.config, &out.file);
    ASSERT_EQ(out.config.GetDataBaseCount(), 1u);
}

// Every test of this fixture gets its own configuration, freshly loaded from network.dbc, so
// changes in one test cannot reach another.
class DbcToNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use network
        // without a null check.
        ASSERT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok) << config.GetLog();
        ASSERT_EQ(config.GetDataBaseCount(), 1u);
        network = config.GetNetDataBase(0);
    }

    NetConfig config{&StandardNetFileFormats()};
    // Borrowed from config, which owns the network; valid only as long as config lives.
    NetDataBase* network = nullptr;
};

TEST_F(DbcToNetTest, Network)
{
    // The name equals the DBName attribute checked below, not the file's base name, which would be
    // "network".
    EXPECT_STREQ(network->GetName(), "TestNet");
    EXPECT_EQ(network->GetProtocol(), NetProtocol::Can);
    EXPECT_FALSE(network->IsFromArxml());
    // The same object, not a copy: the network refers to the file that the configuration holds.
    EXPECT_EQ(network->GetDbcFile(), config.GetDbcFile());
    EXPECT_EQ(PropertiesOf(*network), (Pairs{{"Description text", "The test network"}}));
    EXPECT_EQ(AttributesOf(*network), (Pairs{{"DBName", "TestNet"}}));
    EXPECT_EQ(network->GetMessageCount(), 4u);
    EXPECT_EQ(network->GetSignalCount(), 4u);
    EXPECT_EQ(Names(network->GetSignalCount(), [&](size_t i) { return network->GetSignal(i)->GetName(); }),
              (std::vector<std::string>{"Mode", "Speed", "Temp", "Fuel"}));
}

TEST_F(DbcToNetTest, Ecus)
{
    // Fatal, because the next check reads the fixed indices 0 to 2.
    ASSERT_EQ(network->GetEcuCount(), 3u);
    EXPECT_EQ(Names(3, [&](size_t i) { return network->GetEcu(i)->GetName(); }),
              (std::vector<std::string>{"Engine", "Gateway", "Dash"}));
    INetEcu* engine = network->FindEcuByName("Engine");
    EXPECT_EQ(PropertiesOf(*engine), (Pairs{{"Description text", "Engine controller"}}));
    EXPECT_EQ(AttributesOf(*engine), (Pairs{{"NodeLayer", "body"}}));
    // An ECU lists its messages by name, not in network order: the network has ZStatus before
    // EngineData (see the Messages test), yet EngineData comes first here.
    EXPECT_EQ(Names(engine->GetTxMessageCount(), [&](size_t i) { return engine->GetTxMessage(i)->GetName(); }),
              (std::vector<std::string>{"EngineData", "ZStatus"}));
    // One node can both send and receive: Engine sends two messages and is also a receiver of
    // Fuel.
    EXPECT_EQ(Names(engine->GetRxSignalCount(), [&](size_t i) { return engine->GetRxSignal(i)->GetName(); }),
              (std::vector<std::string>{"Fuel"}));

    INetEcu* gateway = network->FindEcuByName("Gateway");
    EXPECT_EQ(Names(gateway->GetRxMessageCount(), [&](size_t i) { return gateway->GetRxMessage(i)->GetName(); }),
              (std::vector<std::string>{"EngineData", "ZStatus"}));
    EXPECT_EQ(Names(gateway->GetRxSignalCount(), [&](size_t i) { return gateway->GetRxSignal(i)->GetName(); }),
              (std::vector<std::string>{"Mode", "Speed"}));
    INetEcu* dash = network->FindEcuByName("Dash");
    EXPECT_EQ(Names(dash->GetRxSignalCount(), [&](size_t i) { return dash->GetRxSignal(i)->GetName(); }),
              (std::vector<std::string>{"Speed", "Temp"}));
    EXPECT_EQ(dash->GetTxMessageCount(), 0u);
    // Master and slave are LIN roles, so a node of this CAN network has neither.
    EXPECT_FALSE(engine->IsMaster());
    EXPECT_FALSE(engine->IsSlave());
}

TEST_F(DbcToNetTest, Messages)
{
    INetMessage* data = network->FindMessageByName("EngineData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetId(), 100u);
    EXPECT_EQ(data->GetSize(), 8u);
    EXPECT_EQ(PropertiesOf(*data),
              (Pairs{{"Name", "EngineData"}, {"ID", "100"}, {"Size", "8"}, {"Description text", "Engine values"}}));
    EXPECT_EQ(AttributesOf(*data), (Pairs{{"GenMsgCycleTime", "10"}}));
    EXPECT_STREQ(data->GetSender()->GetName(), "Engine");
    // The receivers of a message come from its signals: Speed in EngineData names Gateway and
    // Dash. They are not sorted by name, unlike the message and signal lists of an ECU.
    EXPECT_EQ(Names(data->GetReceiverCount(), [&](size_t i) { return data->GetReceiver(i)->GetName(); }),
              (std::vector<std::string>{"Gateway", "Dash"}));

    // The extended flag stays in the identifier; the "ID" property shows the CAN identifier.
    INetMessage* status = network->FindMessageById(0x80000123u);
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->GetName(), "ZStatus");
    // Index 1 is "ID", which follows "Name" in the property list of a message.
    EXPECT_EQ(PropertiesOf(*status)[1], (std::pair<std::string, std::string>{"ID", "291"}));
    // The lookup compares the whole identifier, so the plain CAN identifier without the flag finds
    // nothing.
    EXPECT_EQ(network->FindMessageById(0x123), nullptr);

    INetMessage* orphan = network->FindMessageByName("Orphan");
    // A message without a sending node has a null sender, which users of GetSender have to expect.
    EXPECT_EQ(orphan->GetSender(), nullptr);
    EXPECT_EQ(orphan->GetSignalCount(), 0u);
    // The network keeps its own message order, neither by name nor by identifier: ZStatus with its
    // large identifier stands before EngineData with 100.
    EXPECT_EQ(Names(network->GetMessageCount(), [&](size_t i) { return network->GetMessage(i)->GetName(); }),
              (std::vector<std::string>{"ZStatus", "EngineData", "AGateway", "Orphan"}));
}

TEST_F(DbcToNetTest, SignalProperties)
{
    INetSignal* speed = network->FindSignalByName("Speed");
    ASSERT_NE(speed, nullptr);
    // Numbers with a fraction are written with six decimals. The maximum is the largest 16-bit raw
    // value times the factor: 65535 * 0.1 = 6553.5. The unit is no property and has its own
    // getter.
    EXPECT_EQ(PropertiesOf(*speed), (Pairs{{"Name", "Speed"},
                                          {"Start bit", "0"},
                                          {"Bit size", "16"},
                                          {"Minimum", "0.000000"},
                                          {"Maximum", "6553.500000"},
                                          {"Factor", "0.100000"},
                                          {"Offset", "0.000000"},
                                          {"Byte order", "littleEndian"},
                                          {"Value Type", "unsignedType"},
                                          {"Description text", "Vehicle speed"}}));
    EXPECT_STREQ(speed->GetUnit(), "km/h");
    EXPECT_STREQ(speed->GetDescription(), "Vehicle speed");
    // EXPECT_STREQ tells an empty string from null, so a signal without extra text must return ""
    // and not a null pointer.
    EXPECT_STREQ(speed->GetExtraText(), "");
    EXPECT_EQ(speed->GetMessage(), network->FindMessageByName("EngineData"));
    EXPECT_EQ(Names(speed->GetReceiverCount(), [&](size_t i) { return speed->GetReceiver(i)->GetName(); }),
              (std::vector<std::string>{"Gateway", "Dash"}));
}

TEST_F(DbcToNetTest, SignalCodesAndLimits)
{
    // One row per signal, with each code beside the name that its getter must return, so that the
    // two cannot drift apart.
    struct Expected {
        const char* name;
        NetValueType valueType;
        const char* valueTypeName;
        NetByteOrder byteOrder;
        const char* byteOrderName;
        NetSignType signType;
        const char* signTypeName;
        int64_t minimumInteger;
        int64_t maximumInteger;
        double minimum;
        double maximum;
    };
    // The integer limits drop the fraction towards zero: 6553.5 becomes 6553 and -40.5 becomes
    // -40, not -41. The limits of Fuel, -1e30 and 1e30, lie far outside int64_t, whose largest
    // value is about 9.2e18; they must end at the limits of the type, as a plain cast of such a
    // double is undefined.
    const Expected cases[] = {
        {"Mode", NetValueType::UInt8, "uint8_t", NetByteOrder::LittleEndian, "Little endian", NetSignType::Unsigned,
         "unsignedType", 0, 3, 0.0, 3.0},
        {"Speed", NetValueType::UInt16, "uint16_t", NetByteOrder::LittleEndian, "Little endian",
         NetSignType::Unsigned, "unsignedType", 0, 6553, 0.0, 6553.5},
        {"Temp", NetValueType::Int8, "int8_t", NetByteOrder::BigEndian, "Big Endian", NetSignType::Signed,
         "signedType", -40, 215, -40.5, 215.0},
        {"Fuel", NetValueType::Float32, "float32", NetByteOrder::LittleEndian, "Little endian", NetSignType::Signed,
         "signedType", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), -1e30, 1e30},
    };
    for (const Expected& e : cases) {
        const INetSignal* signal = network->FindSignalByName(e.name);
        ASSERT_NE(signal, nullptr) << e.name;
        EXPECT_EQ(signal->GetValueType(), e.valueType) << e.name;
        EXPECT_STREQ(signal->GetValueTypeName(), e.valueTypeName) << e.name;
        EXPECT_EQ(signal->GetByteOrder(), e.byteOrder) << e.name;
        EXPECT_STREQ(signal->GetByteOrderName(), e.byteOrderName) << e.name;
        EXPECT_EQ(signal->GetSignType(), e.signType) << e.name;
        EXPECT_STREQ(signal->GetSignTypeName(), e.signTypeName) << e.name;
        EXPECT_EQ(signal->GetMinimumInteger(), e.minimumInteger) << e.name;
        EXPECT_EQ(signal->GetMaximumInteger(), e.maximumInteger) << e.name;
        // Exact comparison of doubles is right here, as the limits are to pass through the
        // conversion without arithmetic.
        EXPECT_EQ(signal->GetMinimum(), e.minimum) << e.name;
        EXPECT_EQ(signal->GetMaximum(), e.maximum) << e.name;
    }
}

TEST_F(DbcToNetTest, ValueTableKeepsEveryEntry)
{
    const INetSignal* temp = network->FindSignalByName("Temp");
    ASSERT_EQ(temp->GetVTabValueCount(), 3u);
    // The third raw value is 2^32 - 1, far beyond the Int8 type of Temp. It must stay whole,
    // neither cut to 255 nor turned into -1.
    const struct {
        uint64_t raw;
        double value;
        const char* text;
    } expected[] = {{0, 0.0, "Cold"}, {1, 1.0, "Warm"}, {4294967295u, 4294967295.0, "Invalid"}};
    for (size_t i = 0; i < 3; ++i) {
        const INetVTabValue* entry = temp->GetVTabValue(i);
        // A DBC value description names a single value, so the range starts and ends at the same
        // number, for example 1 to 1 for "Warm".
        EXPECT_EQ(entry->GetRangeStart(), expected[i].raw) << i;
        EXPECT_EQ(entry->GetRangeEnd(), expected[i].raw) << i;
        EXPECT_EQ(entry->GetMinimum(), expected[i].value) << i;
        EXPECT_EQ(entry->GetMaximum(), expected[i].value) << i;
        EXPECT_STREQ(entry->GetText(), expected[i].text) << i;
    }
}

// Signals of one name in several messages (a checksum in each) are each
// received: the ECU lists every one of them, not the first of the name.
TEST(DbcToNet, SignalsOfOneNameInSeveralMessagesAreEachReceived)
{
    Converted converted;
    ASSERT_NO_FATAL_FAILURE(ConvertText(converted, "BU_: Tx Rx\n"
                                                   "BO_ 1 A: 8 Tx\n"
                                                   " SG_ Crc : 0|8@1+ (1,0) [0|255] \"\" Rx\n"
                                                   " SG_ Speed : 8|8@1+ (1,0) [0|255] \"\" Rx\n"
                                                   "BO_ 2 B: 8 Tx\n"
                                                   " SG_ Crc : 0|8@1+ (1,0) [0|255] \"\" Rx\n"
                                                   " SG_ Other : 8|8@1+ (1,0) [0|255] \"\" Tx\n"));
    const NetConfig& config = converted.config;
    const INetEcu* rx = config.GetNetDataBase(0)->FindEcuByName("Rx");
    ASSERT_NE(rx, nullptr);
    // Three of the four signals name Rx; Other goes to Tx. The list runs by name, and equal names
    // keep message order, so Speed comes last although the text has it before the Crc of B.
    ASSERT_EQ(rx->GetRxSignalCount(), 3u);
    EXPECT_STREQ(rx->GetRxSignal(0)->GetName(), "Crc");
    EXPECT_STREQ(rx->GetRxSignal(0)->GetMessage()->GetName(), "A");
    EXPECT_STREQ(rx->GetRxSignal(1)->GetName(), "Crc");
    EXPECT_STREQ(rx->GetRxSignal(1)->GetMessage()->GetName(), "B");
    EXPECT_STREQ(rx->GetRxSignal(2)->GetName(), "Speed");
    // A lookup by name can return only one of the two: the first in the list, which is the Crc of
    // message A. The other is reached by index only.
    EXPECT_EQ(rx->FindRxSignalByName("Crc"), rx->GetRxSignal(0));
}

// Senders beside a message's BO_ sender (BO_TX_BU_) send it too, as
// cantools lists them among the message's senders; a node listed twice in
// BU_ is one ECU (before: BAR sent nothing, and a second empty ECU C).
TEST(DbcToNet, TransmittersAndRepeatedNodes)
{
    Converted converted;
    // BO_TX_BU_ names FOO again although it is already the BO_ sender of message 1, so the case
    // also shows that Bar is listed once for FOO. The repeated C must not add a fourth ECU.
    ASSERT_NO_FATAL_FAILURE(ConvertText(converted, "BU_: FOO BAR C C\n"
                                                   "BO_ 1 Bar: 4 FOO\n"
                                                   " SG_ S : 0|8@1+ (1,0) [0|255] \"\" C\n"
                                                   "BO_ 2 Own: 1 C\n"
                                                   "BO_ 3 Twin: 1 FOO\n"
                                                   "BO_ 4 Twin: 1 C\n"
                                                   " SG_ T : 0|8@1+ (1,0) [0|255] \"\" BAR\n"
                                                   "BO_TX_BU_ 1 : FOO,BAR;\n"));
    const NetConfig& config = converted.config;
    const NetDataBase& network = *config.GetNetDataBase(0);
    EXPECT_EQ(Names(network.GetEcuCount(), [&](size_t i) { return network.GetEcu(i)->GetName(); }),
              (std::vector<std::string>{"FOO", "BAR", "C"}));
    // Messages are written as "name identifier", since the name alone would not tell Twin 3 from
    // Twin 4. An empty list means that the node sends or receives nothing, as FOO receives
    // nothing.
    struct Case {
        const char* ecu;
        std::vector<std::string> sent;
        std::vector<std::string> received;
    };
    // Messages of one name stay apart: each is sent by its own node
    // (before: the first of the name stood for both).
    const Case cases[] = {
        {"FOO", {"Bar 1", "Twin 3"}, {}}, {"BAR", {"Bar 1"}, {"Twin 4"}}, {"C", {"Own 2", "Twin 4"}, {"Bar 1"}}};
    for (const Case& c : cases) {
        // The checks below are the same for each ECU, so a failure needs the name of the ECU
        // beside it.
        SCOPED_TRACE(c.ecu);
        const INetEcu& ecu = *network.FindEcuByName(c.ecu);
        const auto described = [](const INetMessage* message) {
            return std::string(message->GetName()) + " " + std::to_string(message->GetId());
        };
        std::vector<std::string> sent;
        for (size_t i = 0; i < ecu.GetTxMessageCount(); ++i) {
            sent.push_back(described(ecu.GetTxMessage(i)));
        }
        std::vector<std::string> received;
        for (size_t i = 0; i < ecu.GetRxMessageCount(); ++i) {
            received.push_back(described(ecu.GetRxMessage(i)));
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(received, c.received);
    }
    // BAR sends Bar as well, but the single sender of a message stays the one of its BO_ line.
    EXPECT_STREQ(network.FindMessageByName("Bar")->GetSender()->GetName(), "FOO");
    // Index 2 and 3 are the two messages named Twin; a lookup by name could not reach both.
    EXPECT_STREQ(network.GetMessage(2)->GetSender()->GetName(), "FOO");
    EXPECT_STREQ(network.GetMessage(3)->GetSender()->GetName(), "C");
}

// A DBC file's CAN FD marks go through the generic network and back into
// DBC text: the message's VFrameFormat (with its enumeration definition) and
// the network's BusType.
TEST(DbcToNet, CanFdMarksConvertBack)
{
    Converted converted;
    // The attribute value is an index into the enumeration, counted from 0: two names and twelve
    // times "reserved" fill 0 to 13, so 14 is StandardCAN_FD. The reserved entries must therefore
    // survive in full, or the 14 of message 1 would point to another name.
    ASSERT_NO_FATAL_FAILURE(ConvertText(
        converted,
        "BU_: N\n"
        "BO_ 1 Fd: 64 N\n"
        " SG_ S : 0|8@1+ (1,0) [0|255] \"\" Vector__XXX\n"
        "BO_ 2 Classic: 8 N\n"
        "BA_DEF_  \"BusType\" STRING ;\n"
        "BA_DEF_ BO_  \"VFrameFormat\" ENUM  \"StandardCAN\",\"ExtendedCAN\",\"reserved\",\"reserved\",\"reserved\","
        "\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\","
        "\"reserved\",\"StandardCAN_FD\",\"ExtendedCAN_FD\";\n"
        "BA_ \"BusType\" \"CAN FD\";\n"
        "BA_ \"VFrameFormat\" BO_ 1 14;\n"
        "BA_ \"VFrameFormat\" BO_ 2 0;\n"));
    const NetConfig& config = converted.config;
    // The result is a new file object owned by the test; its text comes from the writer, not from
    // the input above.
    const std::unique_ptr<NetConfigDbcFile> back = ConvertNetToDbc(config.GetNetDataBase(0));
    ASSERT_NE(back, nullptr);
    const std::string text = WriteDbcText(*back);
    // The lines have the writer's form, not that of the input: a blank after each comma, two
    // blanks after BA_ for a network attribute, and CRLF at the end. Each line is searched on its
    // own, so their order is not checked.
    for (const char* line :
         {"BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\", \"ExtendedCAN\", \"reserved\", \"reserved\", "
          "\"reserved\", \"reserved\", \"reserved\", \"reserved\", \"reserved\", \"reserved\", \"reserved\", "
          "\"reserved\", \"reserved\", \"reserved\", \"StandardCAN_FD\", \"ExtendedCAN_FD\";\r\n",
          "BA_  \"BusType\" \"CAN FD\";\r\n", "BA_ \"VFrameFormat\" BO_ 1 14;\r\n",
          "BA_ \"VFrameFormat\" BO_ 2 0;\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
}

// A DBC file's multiplexing goes through the generic network and back into
// DBC text with its marks: the switch M and the multiplexed values mN.
TEST(DbcToNet, MultiplexingConvertsBack)
{
    Converted converted;
    // Hello and World both start at bit 3 and may overlap, because the value of Selector decides
    // which of them a frame carries: 0 for m0, 1 for m1.
    ASSERT_NO_FATAL_FAILURE(ConvertText(converted, "BU_: N\n"
                                                   "BO_ 4 Mux: 2 N\n"
                                                   " SG_ Static : 0|3@1+ (1,0) [0|7] \"\" Vector__XXX\n"
                                                   " SG_ Hello m0 : 3|3@1+ (1,0) [0|7] \"\" Vector__XXX\n"
                                                   " SG_ World m1 : 3|2@1+ (1,0) [0|3] \"\" Vector__XXX\n"
                                                   " SG_ Selector M : 6|2@1+ (1,0) [0|3] \"\" Vector__XXX\n"));
    const NetConfig& config = converted.config;
    // The value is -1 for a signal that is not multiplexed, the switch included. Zero could not
    // stand for "none", since m0 is a real multiplex value.
    struct Case {
        const char* signal;
        NetMultiplexRole role;
        int32_t value;
        const char* line;
    };
    const Case cases[] = {
        {"Static", NetMultiplexRole::None, -1, " SG_ Static : 0|3@1+ (1,0) [0|7] \"\" Vector__XXX\r\n"},
        {"Hello", NetMultiplexRole::Multiplexed, 0, " SG_ Hello m0  : 3|3@1+ (1,0) [0|7] \"\" Vector__XXX\r\n"},
        {"World", NetMultiplexRole::Multiplexed, 1, " SG_ World m1  : 3|2@1+ (1,0) [0|3] \"\" Vector__XXX\r\n"},
        {"Selector", NetMultiplexRole::Switch, -1, " SG_ Selector M  : 6|2@1+ (1,0) [0|3] \"\" Vector__XXX\r\n"},
    };
    const std::unique_ptr<NetConfigDbcFile> back = ConvertNetToDbc(config.GetNetDataBase(0));
    ASSERT_NE(back, nullptr);
    const std::string text = WriteDbcText(*back);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        // The multiplexing getters are read from the concrete NetSignal, hence the downcast from
        // the interface that the lookup returns.
        const auto* signal = static_cast<const NetSignal*>(config.GetNetDataBase(0)->FindSignalByName(c.signal));
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->GetMultiplexRole(), c.role);
        EXPECT_EQ(signal->GetMultiplexValue(), c.value);
        // The expected line includes the receiver Vector__XXX, which the writer must put back for
        // a signal without receivers.
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

TEST(DbcToNet, NameFromThePathWithoutNetworkName)
{
    // The name is what follows the last "/", less the extension. A backslash does not separate
    // folders, so the second path keeps its drive and folder. Each wide character gives one byte,
    // its low one: 0xFFE4 becomes 0xE4. "ab" is shorter than ".dbc" and must come through uncut.
    const struct {
        const wchar_t* path;
        const char* name;
    } cases[] = {
        {L"/data/body.dbc", "body"},
        {L"C:\\data\\body.dbc", "C:\\data\\body"},
        {L"/data/\xFFE4x.dbc", "\xE4x"},
        {L"ab", "ab"},
    };
    for (const auto& c : cases) {
        NetConfig config(&StandardNetFileFormats());
        // Nothing is loaded into the file, so the path is the only source for a name.
        NetConfigDbcFile file;
        file.SetPath(c.path);
        ConvertDbcToNet(&config, &file);
        ASSERT_EQ(config.GetDataBaseCount(), 1u);
        EXPECT_STREQ(config.GetDataBase(0)->GetName(), c.name);
    }
}

TEST(DbcToNet, SaveFlagFollowsTheLastLoad)
{
    NetConfig config(&StandardNetFileFormats());
    NetConfigDbcFile file;
    // Load reports failure for this fixture, yet the conversion still adds a network. Only the
    // save flag records the failure, so that an incompletely read file is not written back.
    EXPECT_FALSE(file.Load(Fixture("undefined_tag.dbc").c_str()));
    ConvertDbcToNet(&config, &file);
    EXPECT_FALSE(config.IsSaveAllowed());
    // A null file or a null configuration makes the call do nothing: the count below is still the
    // 1 of the first conversion.
    ConvertDbcToNet(&config, nullptr);
    ConvertDbcToNet(nullptr, &file);
    EXPECT_EQ(config.GetDataBaseCount(), 1u);
}

TEST(DbcToNet, FormatEntryRefusesAFileOfAnotherKind)
{
    NetConfig config(&StandardNetFileFormats());
    // A file object of the LDF format, created through the same format table, serves as the wrong
    // kind.
    const std::unique_ptr<INetFile> ldf = StandardNetFileFormats().Of(NetFileType::Ldf)->create();
    ASSERT_NE(ldf, nullptr);
    // The refusal must come before anything is added, so the configuration stays without a
    // network.
    EXPECT_EQ(DbcFileFormat().toNet(config, *ldf), NetLoadResult::Failed);
    EXPECT_EQ(config.GetDataBaseCount(), 0u);
}

} // namespace
