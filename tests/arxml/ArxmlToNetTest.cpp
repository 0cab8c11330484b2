// An ARXML network model converted into generic networks: databases per
// cluster, messages with identifiers, sizes and timing, signals with limits,
// byte order and value tables, ECUs with their properties and attributes,
// and the sent and received links.
#include "ArxmlNetworkFixture.h"

#include "support/TemporaryFolder.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlFileFormat.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/ArxmlToNet.h"
#include "arxml/NetConfigArxmlFile.h"
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "quarvel/ILdfNode.h"
#include "netmodel/NetFileFormats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks how an ARXML network model turns into generic networks, along two routes. The in-memory
// tests fill a Model with clusters, PDUs, signals and ECUs and then call Convert; the others write
// a whole document into a temporary folder and load it with LoadArxml. The results are flattened
// into ordered lists of text, so one comparison covers content, number format and order together.
// The last two tests carry a LIN network on into an LDF object and then into a written LDF file
// that is read back.
const NetFileFormats& Formats()
{
    // Each NetConfig is handed the address of this object, so it is a function static: built on
    // first use and still alive when the last container of a test is destroyed.
    static const NetFileFormats formats{ArxmlFileFormat()};
    return formats;
}

// A template, because databases, messages and ECUs alike are listed through GetPropertyCount and
// GetProperty. The owner's order is kept, so a comparison with a literal list fails on a moved
// entry as well as on a wrong one. A property without a value still shows, as in "ID=".
template <class Owner>
std::vector<std::string> Properties(const Owner& owner)
{
    std::vector<std::string> items;
    for (size_t i = 0; i < owner.GetPropertyCount(); ++i) {
        items.push_back(std::string(owner.GetProperty(i)->GetName()) + "=" + owner.GetProperty(i)->GetValue());
    }
    return items;
}

// The same listing for the attribute list, which an owner keeps apart from its properties. A value
// expected here, such as "CAN FD baudrate=2000000", is therefore not found through Properties.
template <class Owner>
std::vector<std::string> Attributes(const Owner& owner)
{
    std::vector<std::string> items;
    for (size_t i = 0; i < owner.GetAttributeCount(); ++i) {
        items.push_back(std::string(owner.GetAttribute(i)->GetName()) + "=" + owner.GetAttribute(i)->GetValue());
    }
    return items;
}

// An ARXML model built in memory and converted.
struct Model {
    // Declared before config, so it is destroyed after it: the ARXML objects outlive the networks
    // converted from them.
    NetConfigArxmlFile file;
    NetConfig config{&Formats()};

    // The file takes ownership and the returned reference stays usable for further setters. A new
    // PDU belongs to no cluster yet; a test must also pass its address to the cluster's AddPdu
    // before the PDU becomes a message there.
    ArxmlPdu& AddPdu(const std::string& name, uint16_t length = 8)
    {
        auto pdu = std::make_unique<ArxmlPdu>();
        pdu->SetName(name);
        pdu->SetLength(length);
        return *file.AppendPdu(std::move(pdu));
    }
    // The protocol name "P" and version "1" are the same for all clusters of a Model and come back
    // in the properties of the converted database.
    ArxmlCluster& AddCluster(const std::string& name, ArxmlClusterType type, uint64_t baudrate = 500000)
    {
        auto cluster = std::make_unique<ArxmlCluster>();
        cluster->SetName(name);
        cluster->SetClusterType(type);
        cluster->SetBaudrate(baudrate);
        cluster->SetProtocolName("P");
        cluster->SetProtocolVersion("1");
        // The reference is taken from the object before the move, since the unique_ptr is null
        // afterwards. AddEcu and AddSignal do the same.
        ArxmlCluster& added = *cluster;
        file.AddCluster(std::move(cluster));
        return added;
    }
    // The ECU is given its cluster's type here, so the cluster must already have its own. Static,
    // because the ECU goes into the cluster and the file is not touched.
    static ArxmlEcu& AddEcu(ArxmlCluster& cluster, const std::string& name)
    {
        auto ecu = std::make_unique<ArxmlEcu>();
        ecu->SetName(name);
        ecu->SetClusterType(cluster.GetClusterType());
        ArxmlEcu& added = *ecu;
        cluster.AddEcu(std::move(ecu));
        return added;
    }
    // Sets the link from the signal back to its PDU before the PDU takes ownership, so both
    // directions agree. Only the name is filled in; byte order, limits and scale keep their
    // defaults unless the test sets them.
    static ArxmlSignal& AddSignal(ArxmlPdu& pdu, const std::string& name)
    {
        auto signal = std::make_unique<ArxmlSignal>();
        signal->SetName(name);
        signal->SetPdu(&pdu);
        ArxmlSignal& added = *signal;
        pdu.AddSignal(std::move(signal));
        return added;
    }
    // Turns the finished model into networks; 0 is the expected result. Call it after everything
    // has been added, as the tests then read config and leave the model alone.
    void Convert() { EXPECT_EQ(ConvertArxmlToNet(config, file), 0); }
};

// Databases come out in the order the clusters were added, which is why the checks address them by
// index. The CAN FD cluster has type Can like the first and differs by its extra baudrate.
TEST(ArxmlToNet, OneDatabasePerCluster)
{
    Model model;
    model.AddCluster("Body", ArxmlClusterType::Can);
    model.AddCluster("Fd", ArxmlClusterType::Can).SetCanFdBaudrate(2000000);
    model.AddCluster("Lin", ArxmlClusterType::Lin, 19200);
    model.AddCluster("Eth", ArxmlClusterType::Ethernet, 0);
    // A cluster of undefined type is not dropped: it still yields a database, with protocol None.
    model.AddCluster("Odd", ArxmlClusterType::Undefined, 0);
    model.Convert();
    ASSERT_EQ(model.config.GetDataBaseCount(), 5u);
    const NetDataBase& body = *model.config.GetNetDataBase(0);
    EXPECT_STREQ(body.GetName(), "Body");
    EXPECT_EQ(body.GetProtocol(), NetProtocol::Can);
    EXPECT_TRUE(body.IsFromArxml());
    // The baudrate is written as a plain whole number, unlike the limits and times below, which
    // carry six decimals.
    EXPECT_EQ(Properties(body), (std::vector<std::string>{"Baudrate=500000", "Protocol name=P", "Protocol version=1"}));
    EXPECT_EQ(body.GetAttributeCount(), 0u);
    // The FD baudrate becomes an attribute when it is set. Body never set one and has no
    // attributes at all.
    EXPECT_EQ(Attributes(*model.config.GetNetDataBase(1)), (std::vector<std::string>{"CAN FD baudrate=2000000"}));
    EXPECT_EQ(model.config.GetNetDataBase(2)->GetProtocol(), NetProtocol::Lin);
    EXPECT_EQ(model.config.GetNetDataBase(3)->GetProtocol(), NetProtocol::Ethernet);
    EXPECT_EQ(model.config.GetNetDataBase(4)->GetProtocol(), NetProtocol::None);
}

// Four PDUs, each with a different part filled in, show which properties are present regardless
// and which attributes appear just for values that were set.
TEST(ArxmlToNet, MessagesWithIdentifiersSizesAndTiming)
{
    Model model;
    ArxmlCluster& cluster = model.AddCluster("Body", ArxmlClusterType::Can);
    ArxmlPdu& none = model.AddPdu("NoId", 4);
    ArxmlPdu& id = model.AddPdu("WithId");
    id.SetId(0x123);
    ArxmlPdu& repeats = model.AddPdu("Repeats");
    repeats.SetNumberOfRepetitions(3);
    ArxmlPdu& all = model.AddPdu("All");
    all.SetRepeatingTime(0.1);
    all.SetStartingTime(0.02);
    all.SetMinimumDelay(0.005);
    all.SetNumberOfRepetitions(2);
    // This PDU is in the file but in no cluster, so the database must hold four messages and not
    // five.
    model.AddPdu("Elsewhere");
    for (ArxmlPdu* pdu : {&none, &id, &repeats, &all}) {
        cluster.AddPdu(pdu);
    }
    model.Convert();
    const NetDataBase& database = *model.config.GetNetDataBase(0);
    ASSERT_EQ(database.GetMessageCount(), 4u);
    const INetMessage& noId = *database.GetMessage(0);
    // Without an identifier the ID property is kept but left empty, while GetId returns 0. The
    // empty text is what tells a missing identifier from a real 0.
    EXPECT_EQ(Properties(noId), (std::vector<std::string>{"Name=NoId", "ID=", "Size=4"}));
    EXPECT_EQ(noId.GetId(), 0u);
    EXPECT_EQ(noId.GetSize(), 4u);
    EXPECT_EQ(noId.GetAttributeCount(), 0u);
    const INetMessage& withId = *database.GetMessage(1);
    // 0x123 is 1 * 256 + 2 * 16 + 3 = 291, and the property gives it in decimal. Size 8 is the
    // default length of AddPdu.
    EXPECT_EQ(Properties(withId), (std::vector<std::string>{"Name=WithId", "ID=291", "Size=8"}));
    EXPECT_EQ(withId.GetId(), 291u);
    // Comparing addresses shows that the lookup by identifier returns the database's own message
    // and not a copy.
    EXPECT_EQ(database.FindMessageById(291), &withId);
    EXPECT_EQ(Attributes(*database.GetMessage(2)),
              (std::vector<std::string>{"Event controlled timing number of repeats=3"}));
    // The attributes have a fixed order, independent of the order of the setters above: the
    // repeating time was set first and comes third. Times keep their value in seconds with six
    // decimals, the repeat count is a whole number.
    EXPECT_EQ(Attributes(*database.GetMessage(3)),
              (std::vector<std::string>{"Starting time value=0.020000", "Minimum delay=0.005000",
                                        "Repeating time value=0.100000",
                                        "Event controlled timing number of repeats=2"}));
}

// Three signals cover the byte order codes: '0' gives big endian, '1' little endian, and a signal
// without a code gets Default.
TEST(ArxmlToNet, SignalsWithByteOrderLimitsAndValueTables)
{
    Model model;
    ArxmlCluster& cluster = model.AddCluster("Body", ArxmlClusterType::Can);
    ArxmlPdu& pdu = model.AddPdu("P");
    cluster.AddPdu(&pdu);
    ArxmlSignal& big = Model::AddSignal(pdu, "Big");
    big.SetByteOrder('0');
    big.SetStartBit(7);
    big.SetBitSize(12);
    // The whole-number limits are held as uint64_t, so -40 is stored as 2^64 - 40. The conversion
    // has to read the bits back as signed; otherwise the minimum would be a huge positive number.
    big.SetMinimum(static_cast<uint64_t>(-40));
    big.SetMaximum(215);
    big.SetUnit("degC");
    big.SetDescription("Temperature");
    big.SetValueText(0, "Off");
    // The entry for 0xFFFFFFFF is expected to be left out of the value table, so "On" moves up to
    // index 1 and the table has two entries, not three.
    big.SetValueText(0xFFFFFFFF, "Invalid");
    big.SetValueText(2, "On");
    ArxmlSignal& little = Model::AddSignal(pdu, "Little");
    little.SetByteOrder('1');
    Model::AddSignal(pdu, "Plain");
    model.Convert();
    const NetDataBase& database = *model.config.GetNetDataBase(0);
    ASSERT_EQ(database.GetSignalCount(), 3u);
    const INetSignal& signal = *database.GetSignal(0);
    EXPECT_EQ(signal.GetByteOrder(), NetByteOrder::BigEndian);
    EXPECT_EQ(signal.GetMinimumInteger(), -40);
    EXPECT_EQ(signal.GetMaximumInteger(), 215);
    // The real limits follow the whole-number ones here, because the signal has neither real
    // limits nor a scale of its own.
    EXPECT_EQ(signal.GetMinimum(), -40.0);
    EXPECT_EQ(signal.GetMaximum(), 215.0);
    EXPECT_STREQ(signal.GetUnit(), "degC");
    EXPECT_STREQ(signal.GetDescription(), "Temperature");
    // All eleven properties of a signal in their order. Factor 1 and offset 0 were not set and are
    // the defaults; "Value Type" is listed although it is empty.
    EXPECT_EQ(Properties(signal),
              (std::vector<std::string>{"Name=Big", "Start bit=7", "Bit size=12", "Minimum=-40.000000", "Maximum=215.000000",
                                        "Factor=1.000000", "Offset=0.000000", "Byte order=bigEndian", "Value Type=",
                                        "Description text=Temperature", "Unit=degC"}));
    ASSERT_EQ(signal.GetVTabValueCount(), 2u);
    EXPECT_EQ(signal.GetVTabValue(0)->GetRangeStart(), 0u);
    EXPECT_STREQ(signal.GetVTabValue(0)->GetText(), "Off");
    // A table entry for a single value is a range of length one: the first entry is checked by its
    // start, 0, and the second by its end, 2.
    EXPECT_EQ(signal.GetVTabValue(1)->GetRangeEnd(), 2u);
    EXPECT_EQ(signal.GetVTabValue(1)->GetMaximum(), 2.0);
    EXPECT_STREQ(signal.GetVTabValue(1)->GetText(), "On");
    EXPECT_EQ(signal.GetMessage(), database.GetMessage(0));
    EXPECT_EQ(database.GetSignal(1)->GetByteOrder(), NetByteOrder::LittleEndian);
    EXPECT_EQ(database.GetSignal(2)->GetByteOrder(), NetByteOrder::Default);
    // A signal without a description gives an empty string and not a null pointer, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(database.GetSignal(2)->GetDescription(), "");
    ASSERT_EQ(database.GetMessage(0)->GetSignalCount(), 3u);
}

// Limits may be given as physical or as internal (raw) values. Internal ones must go through
// physical = raw * factor + offset, and physical ones must not.
TEST(ArxmlToNet, SignalsWithTheirScaleAndRealLimits)
{
    struct Case {
        const char* name;
        double factor;
        double offset;
        bool internal;
        std::vector<double> limits; // lower and upper as read; none: the whole numbers
        double minimum;
        double maximum;
    };
    // Scaled case: 0 * 0.5 - 40 = -40 and 255 * 0.5 - 40 = 87.5. With factor -1 the raw range 0 to
    // 10 becomes 0 to -10, so the ends swap to keep the minimum below the maximum. In the last
    // case -3 and 7 pass unscaled; factor 2 and offset 1 would have made them -5 and 15.
    const Case cases[] = {
        {"physical limits as written", 0.5, -40, false, {-12.75, 1000}, -12.75, 1000},
        {"internal limits scaled", 0.5, -40, true, {0, 255}, -40, 87.5},
        {"a negative factor turns the range round", -1, 0, true, {0, 10}, -10, 0},
        {"no real limits: the whole numbers", 2, 1, false, {}, -3, 7},
    };
    for (const Case& c : cases) {
        Model model;
        ArxmlCluster& cluster = model.AddCluster("Body", ArxmlClusterType::Can);
        ArxmlPdu& pdu = model.AddPdu("P");
        cluster.AddPdu(&pdu);
        ArxmlSignal& signal = Model::AddSignal(pdu, "S");
        signal.SetScale(c.factor, c.offset);
        signal.SetLimitsInternal(c.internal);
        // The whole-number limits are set in every case. The first three cases thus also prove
        // that real limits take precedence when both are there.
        signal.SetMinimum(static_cast<uint64_t>(-3));
        signal.SetMaximum(7);
        // An empty list leaves the real limits unset; otherwise it must hold two values, lower
        // then upper.
        if (!c.limits.empty()) {
            signal.SetMinimumValue(c.limits[0]);
            signal.SetMaximumValue(c.limits[1]);
        }
        model.Convert();
        const INetSignal& converted = *model.config.GetNetDataBase(0)->GetMessage(0)->GetSignal(0);
        EXPECT_DOUBLE_EQ(converted.GetFactor(), c.factor) << c.name;
        EXPECT_DOUBLE_EQ(converted.GetOffset(), c.offset) << c.name;
        EXPECT_DOUBLE_EQ(converted.GetMinimum(), c.minimum) << c.name;
        EXPECT_DOUBLE_EQ(converted.GetMaximum(), c.maximum) << c.name;
    }
}

// One PDU P (LENGTH 4) on three clusters: the CAN cluster Body sends it in
// an extended frame 512 of 8 bytes, the LIN cluster Lin in frame 16 of 2
// bytes, and the CAN cluster Quiet lists it without sending it.
std::string PduOnThreeClusters()
{
    using namespace arxmltest;
    ChannelSpec body;
    body.name = "BodyChannel";
    body.pdus = {"P"};
    // Identifier 512 needs no more than 11 bits, so the addressing mode alone makes this frame
    // extended. The frame FC it triggers is 8 bytes long.
    body.triggerings = {{"OnBody", "FC", {}, "<CAN-ADDRESSING-MODE>EXTENDED</CAN-ADDRESSING-MODE><IDENTIFIER>512</IDENTIFIER>"}};
    ChannelSpec lin;
    lin.name = "LinChannel";
    lin.pdus = {"P"};
    // The same PDU again, but through frame FL of 2 bytes and with an identifier of its own.
    lin.triggerings = {{"OnLin", "FL", {}, "<IDENTIFIER>16</IDENTIFIER>"}};
    ChannelSpec quiet;
    quiet.name = "QuietChannel";
    // No triggering follows for this channel, so the PDU has neither frame nor identifier there
    // and falls back to its own LENGTH.
    quiet.pdus = {"P"};
    return Autosar4(Package("PDU", Pdu4("P", "4")) + Package("Frames", Frame("FC", "8", "P") + Frame("FL", "2", "P")) +
                    Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(body)) +
                                           Cluster4("LIN-CLUSTER", "Lin", "<BAUDRATE>19200</BAUDRATE>",
                                                    Channel4(lin, "LIN-PHYSICAL-CHANNEL")) +
                                           Cluster4("CAN-CLUSTER", "Quiet", CanProperties(), Channel4(quiet))));
}

// One PDU yields a message per cluster, and each must take identifier and size from its own bus.
// Values stored once at the PDU would leak from one network into the next.
TEST(ArxmlToNet, APduOnSeveralBusesTakesEachBusOwnFrame)
{
    testsupport::TemporaryFolder folder;
    NetConfig config(&Formats());
    ASSERT_EQ(config.LoadArxml(folder.Write("buses.arxml", PduOnThreeClusters()).c_str()), NetLoadResult::Ok);
    ASSERT_EQ(config.GetDataBaseCount(), 3u);
    struct Expected {
        const char* network;
        uint64_t id;
        std::vector<std::string> properties;
    };
    // For Body, GetId carries the extended-frame flag in bit 31: 0x80000000 + 0x200 = 0x80000200,
    // while the ID property shows plain 512. Lin has size 2 from its frame although the PDU is 4
    // long. Quiet has no frame, so its size is the PDU's 4.
    const Expected expected[] = {
        {"Body", 0x80000200u, {"Name=P", "ID=512", "Size=8"}},
        {"Lin", 16, {"Name=P", "ID=16", "Size=2"}},
        {"Quiet", 0, {"Name=P", "ID=", "Size=4"}},
    };
    for (size_t i = 0; i < 3; ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        EXPECT_STREQ(database.GetName(), expected[i].network);
        // Asserted and not just expected, because the next line dereferences message 0.
        ASSERT_EQ(database.GetMessageCount(), 1u) << expected[i].network;
        const INetMessage& message = *database.GetMessage(0);
        EXPECT_EQ(message.GetId(), expected[i].id) << expected[i].network;
        EXPECT_EQ(Properties(message), expected[i].properties) << expected[i].network;
    }
}

// A small system description: PDUs P (with a scaled signal S) and Q, their
// frames, a sending and a receiving ECU and one CAN cluster, its elements in
// packages laid out as the layout says.
struct PackageLayout {
    const char* name;
    // With separate packages a path is also the short name of its package. With nested ones it
    // contains slashes, as in "Com/IPdus", and serves to rewrite the references; the wrap function
    // must then build packages that match it.
    std::string pdus, signals, frames, ecus, clusters; // the package paths (without the first "/")
    // Builds the packages around the elements of each path.
    std::string (*wrap)(const PackageLayout& layout, const std::string& pdus, const std::string& signals,
                        const std::string& frames, const std::string& ecus, const std::string& clusters);
};

std::string SeparatePackages(const PackageLayout& layout, const std::string& pdus, const std::string& signals,
                             const std::string& frames, const std::string& ecus, const std::string& clusters)
{
    using arxmltest::Package;
    return Package(layout.pdus, pdus) + Package(layout.signals, signals) + Package(layout.frames, frames) +
           Package(layout.ecus, ecus) + Package(layout.clusters, clusters);
}

// Uses the name of the PDU package for everything, so a layout with this function must give the
// same path five times.
std::string OnePackage(const PackageLayout& layout, const std::string& pdus, const std::string& signals,
                       const std::string& frames, const std::string& ecus, const std::string& clusters)
{
    return arxmltest::Package(layout.pdus, pdus + signals + frames + ecus + clusters);
}

// Com holds the ECUs itself and the rest in sub-packages IPdus, Data and Topology.
std::string NestedPackages(const PackageLayout&, const std::string& pdus, const std::string& signals,
                           const std::string& frames, const std::string& ecus, const std::string& clusters)
{
    using arxmltest::Package;
    // The package names are fixed here, so the layout's paths have to be Com, Com/IPdus, Com/Data
    // and Com/Topology. The outer package is spelled out because Package can hold elements but no
    // sub-packages.
    return "<AR-PACKAGE><SHORT-NAME>Com</SHORT-NAME><ELEMENTS>" + ecus + "</ELEMENTS><AR-PACKAGES>" +
           Package("IPdus", pdus) + Package("Data", signals) + Package("Topology", frames + clusters) +
           "</AR-PACKAGES></AR-PACKAGE>";
}

// Builds one and the same network for any layout: the elements are first written with references
// to fixed package paths, wrapped into the layout's packages, and then the references are
// rewritten to the layout's paths.
std::string NetworkInPackages(const PackageLayout& layout)
{
    using namespace arxmltest;
    EcuSpec sender;
    sender.name = "Sender";
    sender.ports = {{"Out", "OUT"}};
    EcuSpec receiver;
    receiver.name = "Receiver";
    receiver.ports = {{"In", "IN"}};
    ChannelSpec channel;
    channel.ecus = {"Sender", "Receiver"};
    channel.pdus = {"P", "Q"};
    // P goes out through Sender's port and in through Receiver's, while Q names a sending port
    // alone. Hence Sender sends two messages and Receiver receives one. The identifiers are
    // written in hexadecimal and must be read as 291 and 292.
    channel.triggerings = {{"TP", "FP", {"Sender/Conn/Out", "Receiver/Conn/In"}, "<IDENTIFIER>0x123</IDENTIFIER>"},
                           {"TQ", "FQ", {"Sender/Conn/Out"}, "<IDENTIFIER>0x124</IDENTIFIER>"}};
    // "@SIGNALS@" is a marker in place of a package name; the replacement at the end of the
    // function puts the real path there. Start position 4 and the length 12 below reappear in the
    // expected signal line.
    const std::string mapping =
        "<I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING>" + Ref("I-SIGNAL-REF", "I-SIGNAL", "/@SIGNALS@/S") +
        "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER><START-POSITION>4</START-POSITION>"
        "</I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>";
    // A chain of three elements: I-SIGNAL S refers to SYSTEM-SIGNAL Speed, which refers to
    // COMPU-METHOD Kmh. The network shows the signal as Speed, not S. The numerator lists the
    // offset first and then the factor: physical = -10 + 0.1 * raw, so raw 200 is 10.
    const std::string signals =
        Named("I-SIGNAL", "S", "<LENGTH>12</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/@SIGNALS@/Speed")) +
        Named("SYSTEM-SIGNAL", "Speed",
              "<PHYSICAL-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" +
                  Ref("COMPU-METHOD-REF", "COMPU-METHOD", "/@SIGNALS@/Kmh") +
                  "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></PHYSICAL-PROPS>") +
        Named("COMPU-METHOD", "Kmh",
              "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><COMPU-RATIONAL-COEFFS>"
              "<COMPU-NUMERATOR><V>-10</V><V>0.1</V></COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>"
              "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>");
    std::string text = Autosar4(
        layout.wrap(layout, Pdu4("P", "8", mapping) + Pdu4("Q", "2"), signals, Frame("FP", "8", "P") + Frame("FQ", "2", "Q"),
                    EcuInstance(sender) + EcuInstance(receiver),
                    Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    // The leading ">" ties a match to the start of an element's text, where a reference path
    // stands: ">/PDU/P" becomes ">/Com/IPdus/P" in the nested layout. The pairs run one after
    // another over the same text, so a new PDU or signal path that itself begins with "Frames/" or
    // "ECUs/" could be rewritten twice.
    const std::pair<std::string, std::string> paths[] = {{">/PDU/", ">/" + layout.pdus + "/"},
                                                         {">/@SIGNALS@/", ">/" + layout.signals + "/"},
                                                         {">/Frames/", ">/" + layout.frames + "/"},
                                                         {">/ECUs/", ">/" + layout.ecus + "/"}};
    for (const auto& path : paths) {
        // The search resumes one character after the match. When a path is replaced by itself, as
        // "/PDU/" is in the reference layout, searching from the same position would find it again
        // for ever.
        for (size_t at = text.find(path.first); at != std::string::npos; at = text.find(path.first, at + 1)) {
            text.replace(at, path.first.size(), path.second);
        }
    }
    return text;
}

// Everything the networks of a container hold, line by line.
std::vector<std::string> Describe(const NetConfig& config)
{
    // Properties of networks and messages go into the text, attributes do not. The indentation
    // shows the level: network, then messages and ECUs, then the signals of a message.
    std::vector<std::string> lines;
    for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        lines.push_back(std::string("network ") + database.GetName());
        for (const std::string& item : Properties(database)) {
            lines.push_back("  " + item);
        }
        for (size_t m = 0; m < database.GetMessageCount(); ++m) {
            const INetMessage& message = *database.GetMessage(m);
            std::string line = std::string("  message ") + message.GetName() + " " + std::to_string(message.GetId());
            for (const std::string& item : Properties(message)) {
                line += " " + item;
            }
            // A message without a sender prints "-", since there is no name to read from a null
            // pointer.
            line += std::string(" sender ") + (message.GetSender() != nullptr ? message.GetSender()->GetName() : "-");
            lines.push_back(line);
            for (size_t k = 0; k < message.GetSignalCount(); ++k) {
                const INetSignal& signal = *message.GetSignal(k);
                // std::to_string writes a double with six decimals, so factor 0.1 appears as
                // 0.100000. Receivers are counted and not named.
                lines.push_back(std::string("    signal ") + signal.GetName() + " " + std::to_string(signal.GetStartBit()) +
                                " " + std::to_string(signal.GetBitSize()) + " " + std::to_string(signal.GetFactor()) +
                                " " + std::to_string(signal.GetOffset()) + " receivers " +
                                std::to_string(signal.GetReceiverCount()));
            }
        }
        for (size_t e = 0; e < database.GetEcuCount(); ++e) {
            const INetEcu& ecu = *database.GetEcu(e);
            lines.push_back(std::string("  ecu ") + ecu.GetName() + " sends " + std::to_string(ecu.GetTxMessageCount()) +
                            " receives " + std::to_string(ecu.GetRxMessageCount()));
        }
    }
    return lines;
}

// Elements must be found by what they are and by their references, not by the names of their
// packages. One layout serves as reference, and the others must give the same description and the
// same log.
TEST(ArxmlToNet, PackagesOfOtherNamesGiveTheSameNetworks)
{
    const PackageLayout named{"the packages PDU and Cluster", "PDU", "Signals", "Frames", "ECUs", "Cluster",
                              &SeparatePackages};
    const PackageLayout layouts[] = {
        {"upper-case names", "PDUS", "SIGNALS", "FRAMES", "ECUS", "CLUSTERS", &SeparatePackages},
        {"a tool's names", "IPdus", "Signals", "Frames", "EcuInstances", "Communication", &SeparatePackages},
        {"one package", "Communication", "Communication", "Communication", "Communication", "Communication",
         &OnePackage},
        {"nested packages", "Com/IPdus", "Com/Data", "Com/Topology", "Com", "Com/Topology", &NestedPackages},
    };
    testsupport::TemporaryFolder folder;
    NetConfig reference(&Formats());
    ASSERT_EQ(reference.LoadArxml(folder.Write("named.arxml", NetworkInPackages(named)).c_str()), NetLoadResult::Ok);
    const std::vector<std::string> expected = Describe(reference);
    // The reference is first held against literal lines. Comparing the layouts with each other
    // alone would also pass if all of them were read wrongly in the same way.
    ASSERT_EQ(expected, (std::vector<std::string>{"network Body", "  Baudrate=500000", "  Protocol name=CAN",
                                                  "  Protocol version=2.0",
                                                  "  message P 291 Name=P ID=291 Size=8 sender Sender",
                                                  "    signal Speed 4 12 0.100000 -10.000000 receivers 1",
                                                  "  message Q 292 Name=Q ID=292 Size=2 sender Sender",
                                                  "  ecu Sender sends 2 receives 0", "  ecu Receiver sends 0 receives 1"}));
    for (const PackageLayout& layout : layouts) {
        // A new container for each layout, so that nothing loaded for an earlier one can appear in
        // the description.
        NetConfig config(&Formats());
        ASSERT_EQ(config.LoadArxml(folder.Write("renamed.arxml", NetworkInPackages(layout)).c_str()), NetLoadResult::Ok)
            << layout.name;
        EXPECT_EQ(Describe(config), expected) << layout.name;
        EXPECT_STREQ(config.GetLog(), reference.GetLog()) << layout.name;
    }
}

// The four properties are the same for every kind of cluster, while the attributes depend on it:
// CAN timing for CAN, schedule timing for a LIN master, none for Ethernet.
TEST(ArxmlToNet, EcuPropertiesAndAttributesByClusterKind)
{
    Model model;
    ArxmlCluster& can = model.AddCluster("Can", ArxmlClusterType::Can);
    ArxmlEcu& classic = Model::AddEcu(can, "Classic");
    classic.SetDiagnosticAddress(16);
    classic.SetSleepModeSupported();
    // 0.875 is exact in binary, so it prints as 0.875000 without a rounding error from float.
    classic.SetCanMaxSamplePoint(0.875f);
    ArxmlEcu& fd = Model::AddEcu(can, "Fd");
    fd.SetCanFdSupported();
    ArxmlCluster& lin = model.AddCluster("Lin", ArxmlClusterType::Lin);
    ArxmlEcu& master = Model::AddEcu(lin, "Master");
    master.SetLinMaster();
    // Seconds, as AUTOSAR gives them.
    master.SetLinTimeBase(0.005f);
    master.SetLinTimeBaseJitter(0.0001f);
    master.SetLinProtocolVersion("2.1");
    ArxmlCluster& eth = model.AddCluster("Eth", ArxmlClusterType::Ethernet);
    Model::AddEcu(eth, "Host");
    model.Convert();

    const INetEcu& classicEcu = *model.config.GetNetDataBase(0)->GetEcu(0);
    EXPECT_EQ(Properties(classicEcu), (std::vector<std::string>{"Name=Classic", "Diagnostic address=16",
                                                                "Sleep mode supported=true",
                                                                "Wake up over bus supported=false"}));
    // The eight CAN attributes are present even where nothing was set; they then show 0 or false.
    EXPECT_EQ(Attributes(classicEcu),
              (std::vector<std::string>{"CAN wake up over controller supported=false",
                                        "CAN Max number of time quanta per bit=0", "CAN Max sample point=0.875000",
                                        "CAN Max sync jump width=0.000000", "CAN Min number of time quanta per bit=0",
                                        "CAN Min sample point=0.000000", "CAN Min sync jump width=0.000000",
                                        "CAN FD supported=false"}));
    const INetEcu& fdEcu = *model.config.GetNetDataBase(0)->GetEcu(1);
    // An ECU with CAN FD has the eight CAN attributes and nine more. Index 7 is "CAN FD
    // supported", the last of the first group, and index 16 the last of all.
    ASSERT_EQ(fdEcu.GetAttributeCount(), 17u);
    EXPECT_STREQ(fdEcu.GetAttribute(7)->GetValue(), "true");
    EXPECT_STREQ(fdEcu.GetAttribute(16)->GetName(), "CAN FD tx bit rate switch");
    const INetEcu& masterEcu = *model.config.GetNetDataBase(1)->GetEcu(0);
    EXPECT_TRUE(masterEcu.IsMaster());
    // In milliseconds, as the LDF reader gives them.
    EXPECT_EQ(Attributes(masterEcu),
              (std::vector<std::string>{"Protocol version=2.1", "Time base=5.000000", "Jitter=0.100000"}));
    const INetEcu& host = *model.config.GetNetDataBase(2)->GetEcu(0);
    EXPECT_EQ(host.GetPropertyCount(), 4u);
    EXPECT_EQ(host.GetAttributeCount(), 0u);
    EXPECT_FALSE(host.IsMaster());
}

// The PDU Shared lies in both clusters and becomes a separate message in each. Links must join an
// ECU to the message of its own database and not to the one of the same name next door.
TEST(ArxmlToNet, SentAndReceivedLinksStayInTheirOwnNetwork)
{
    Model model;
    ArxmlCluster& first = model.AddCluster("First", ArxmlClusterType::Can);
    ArxmlCluster& second = model.AddCluster("Second", ArxmlClusterType::Can);
    ArxmlPdu& shared = model.AddPdu("Shared");
    Model::AddSignal(shared, "S");
    ArxmlPdu& own = model.AddPdu("Own");
    first.AddPdu(&shared);
    first.AddPdu(&own);
    second.AddPdu(&shared);
    ArxmlEcu& sender = Model::AddEcu(first, "Sender");
    // ECUs refer to PDUs that the file owns, so the same PDU can be sent in one cluster and
    // received in the other.
    sender.AddTxPdu(&shared);
    ArxmlEcu& receiver = Model::AddEcu(second, "Receiver");
    receiver.AddRxPdu(&shared);
    // A PDU of the other cluster is not linked.
    receiver.AddTxPdu(&own);
    model.Convert();

    const NetDataBase& one = *model.config.GetNetDataBase(0);
    const NetDataBase& two = *model.config.GetNetDataBase(1);
    ASSERT_EQ(one.GetMessageCount(), 2u);
    ASSERT_EQ(two.GetMessageCount(), 1u);
    EXPECT_NE(one.FindMessageByName("Shared"), nullptr);
    const INetMessage& message = *two.FindMessageByName("Shared");
    EXPECT_EQ(message.GetSignalCount(), 1u);
    EXPECT_EQ(one.FindMessageByName("Shared")->GetSender(), one.GetEcu(0));
    const INetEcu& receiving = *two.GetEcu(0);
    // Own exists in the first network alone, so Receiver's sending link finds no message in the
    // second and is dropped without failing the conversion.
    EXPECT_EQ(receiving.GetTxMessageCount(), 0u);
    ASSERT_EQ(receiving.GetRxMessageCount(), 1u);
    // Compares addresses and not names, as the first network has a message called Shared too.
    EXPECT_EQ(receiving.GetRxMessage(0), &message);
    ASSERT_EQ(message.GetReceiverCount(), 1u);
    EXPECT_EQ(message.GetReceiver(0), &receiving);
    // The receiver is passed down from the message to its signals; the test never linked S to an
    // ECU itself.
    ASSERT_EQ(message.GetSignal(0)->GetReceiverCount(), 1u);
    EXPECT_EQ(message.GetSignal(0)->GetReceiver(0), &receiving);
}

// A release-4 LIN cluster: the master M sends P (id 0x13C) with the signal
// Mode and its three-entry value table, the slave S receives it.
std::string LinFile()
{
    using namespace arxmltest;
    const EcuSpec master = LinMaster("M", {{"Out", "OUT"}});
    const EcuSpec slave = LinSlave("S", {{"In", "IN"}});
    ChannelSpec channel;
    channel.ecus = {"M", "S"};
    channel.pdus = {"P"};
    // 0x13C is larger than a LIN frame identifier, which has six bits (0 to 0x3F). The LDF tests
    // expect the low six bits: 0x13C & 0x3F = 0x3C.
    channel.triggerings = {{"T", "FP", {"M/Conn/Out", "S/Conn/In"}, "<IDENTIFIER>0x13C</IDENTIFIER>"}};
    const std::string mapping =
        "<I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING>" + Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/Mode") +
        "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER><START-POSITION>0</START-POSITION>"
        "</I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>";
    std::string scales;
    // Each scale gives an upper limit and a text but no lower limit, so the value of an entry has
    // to come from the upper limit: 0 Off, 1 On, 2 Error.
    for (const auto& entry : {std::make_pair("0", "Off"), std::make_pair("1", "On"), std::make_pair("2", "Error")}) {
        scales += std::string("<COMPU-SCALE><UPPER-LIMIT>") + entry.first + "</UPPER-LIMIT><COMPU-CONST><VT>" +
                  entry.second + "</VT></COMPU-CONST></COMPU-SCALE>";
    }
    // The I-SIGNAL and the SYSTEM-SIGNAL are both called Mode and sit in different packages, which
    // keeps their paths distinct. PHYSICAL-PROPS holds the COMPU-METHOD-REF directly here, without
    // the variant elements used in NetworkInPackages.
    return Autosar4(
        Package("PDU", Pdu4("P", "2", mapping)) +
        Package("Signals", Named("I-SIGNAL", "Mode",
                                 "<LENGTH>2</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/Mode"))) +
        Package("SystemSignals",
                Named("SYSTEM-SIGNAL", "Mode",
                      "<PHYSICAL-PROPS>" + Ref("COMPU-METHOD-REF", "COMPU-METHOD", "/Methods/ModeValues") +
                          "</PHYSICAL-PROPS>")) +
        Package("Methods", Named("COMPU-METHOD", "ModeValues",
                                 "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + scales +
                                     "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>")) +
        Package("Frames", Frame("FP", "2", "P")) + Package("ECUs", EcuInstance(master) + EcuInstance(slave)) +
        Package("Cluster", Cluster4("LIN-CLUSTER", "Body", "<BAUDRATE>19200</BAUDRATE>"
                                                           "<PROTOCOL-VERSION>2.1</PROTOCOL-VERSION>",
                                    Channel4(channel, "LIN-PHYSICAL-CHANNEL"))));
}

// Follows a LIN network from ARXML text through the generic database to its LDF object, checking
// speed, nodes, frame, signal links and value table at the end.
TEST(ArxmlToNet, LinNetworkFromAFileBecomesAnLdfFile)
{
    // These tests need the LDF format besides ARXML, so they do not use Formats(). Static for the
    // same reason: the container holds its address.
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", LinFile()).c_str()), NetLoadResult::Ok);
    EXPECT_STREQ(config.GetLog(), "");
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    NetDataBase& database = *config.GetNetDataBase(0);
    EXPECT_EQ(database.GetProtocol(), NetProtocol::Lin);
    // The database hands out a general LDF file type; the cast gives access to the concrete class
    // and yields null if the object is of another one, which the next line catches.
    auto* ldf = dynamic_cast<NetConfigLdfFile*>(database.GetLdfFile());
    ASSERT_NE(ldf, nullptr);
    // The LDF speed is in kbit/s: 19200 / 1000 = 19.2.
    EXPECT_DOUBLE_EQ(ldf->GetSpeed(), 19.2);
    EXPECT_STREQ(ldf->GetProtocolVersion(), "2.1");
    ASSERT_NE(ldf->GetMasterNodeObject(), nullptr);
    EXPECT_STREQ(ldf->GetMasterNodeObject()->GetName(), "M");
    EXPECT_DOUBLE_EQ(ldf->GetMasterNodeObject()->GetTimeBase(), 5000.0) << "TIME-BASE 5 is in seconds";
    const LdfUnconditionalFrame* frame = ldf->LookupUnconditionalFrame("P");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetId(), 0x3C);
    EXPECT_EQ(frame->GetSize(), 2u);
    EXPECT_EQ(frame->GetPublisherObject(), ldf->LookupNode("M"));
    const LdfStandardSignal* signal = ldf->LookupStandardSignal("Mode");
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->GetFrame(), frame);
    EXPECT_EQ(signal->GetPublisherObject(), ldf->LookupNode("M"));
    ASSERT_EQ(signal->GetSubscribersCount(), 1u);
    EXPECT_STREQ(signal->GetSubscriber(0)->GetName(), "S");
    // The value table of Mode becomes one encoding type named after the signal with "_Encoding"
    // added, holding its three entries, and one representation ties the signal to it.
    ASSERT_EQ(ldf->GetSignalEncodingTypesCount(), 1u);
    EXPECT_EQ(signal->GetEncodingType(), ldf->GetSignalEncodingType(0));
    EXPECT_STREQ(ldf->GetSignalEncodingType(0)->GetName(), "Mode_Encoding");
    EXPECT_EQ(ldf->GetSignalEncodingType(0)->GetValuesCount(), 3u);
    EXPECT_EQ(ldf->GetSignalRepresentationsCount(), 1u);
}

// The same network, now through a real LDF file: saved from database 0 and parsed again. The
// expected values repeat those of the test before, so a difference points at writing or reading
// the text.
TEST(ArxmlToNet, LinNetworkFromAFileIsWrittenAsLdf)
{
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", LinFile()).c_str()), NetLoadResult::Ok);
    const std::string written = folder.File("lin.ldf");
    ASSERT_TRUE(config.SaveDataBaseAsLdf(written.c_str(), 0)) << config.GetLog();
    // A new, independent object reads the file, so the checks below see what was written and not
    // what the converter still holds in memory.
    NetConfigLdfFile ldf;
    ASSERT_TRUE(ldf.Load(written.c_str())) << ldf.GetLog();
    EXPECT_DOUBLE_EQ(ldf.GetSpeed(), 19.2);
    const LdfUnconditionalFrame* frame = ldf.LookupUnconditionalFrame("P");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetId(), 0x3C);
    EXPECT_EQ(frame->GetSize(), 2u);
    EXPECT_EQ(frame->GetPublisherObject(), ldf.LookupNode("M"));
    const LdfStandardSignal* signal = ldf.LookupStandardSignal("Mode");
    ASSERT_NE(signal, nullptr);
    // The signal must point to the very frame and node objects found by name, which shows that the
    // links were rebuilt from the text.
    EXPECT_EQ(signal->GetFrame(), frame);
    EXPECT_EQ(signal->GetPublisherObject(), ldf.LookupNode("M"));
    ASSERT_EQ(signal->GetSubscribersCount(), 1u);
    EXPECT_STREQ(signal->GetSubscriber(0)->GetName(), "S");
    ASSERT_EQ(ldf.GetSignalEncodingTypesCount(), 1u);
    EXPECT_EQ(signal->GetEncodingType(), ldf.GetSignalEncodingType(0));
    EXPECT_STREQ(ldf.GetSignalEncodingType(0)->GetName(), "Mode_Encoding");
    EXPECT_EQ(ldf.GetSignalEncodingType(0)->GetValuesCount(), 3u);
}

} // namespace
