// A generic LIN network converted into an LDF file object: header values,
// signals with their encodings and representations, frames with ids, and
// master and slave nodes with what they publish and subscribe to.
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfToNet.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/NetToLdf.h"
#include "ldf/text/LdfWriter.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetFileFormats.h"
#include "netmodel/NetScheduleTable.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/IProductId.h"
#include "quarvel/ITask.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The formats are built on the first call and live until the program ends, so the pointer that
// each test hands to a database or config stays valid however long that object keeps it.
const NetFileFormats& Formats()
{
    static const NetFileFormats formats{LdfFileFormat()};
    return formats;
}

// A LIN network: the master M, the slave S; the frame F (id 0x13C) with the
// signals A and B sent by S and received by M; the signal C in no frame.
struct Network {
    // The database owns the ECUs, the message and the signals; the raw pointers below only look
    // into it. They are good as long as this Network lives, and none of them may be deleted.
    NetDataBase database{&Formats()};
    NetEcu* master = nullptr;
    NetEcu* slave = nullptr;
    NetMessage* frame = nullptr;
    NetSignal* a = nullptr;
    NetSignal* b = nullptr;
    NetSignal* c = nullptr;

    Network()
    {
        database.SetName("Lin");
        database.SetProtocol(NetProtocol::Lin);
        master = database.AddEcu(std::make_unique<NetEcu>("M"));
        master->SetMaster(true);
        slave = database.AddEcu(std::make_unique<NetEcu>("S"));
        // The converted slave takes its NAD from this property. Later expectations rest on the 5:
        // the configured NAD 0x05 in the node attributes and the leading 5 of the
        // ConditionalChangeNAD line.
        slave->Properties().Append("Diagnostic address", "5");
        a = AddSignal("A");
        b = AddSignal("B");
        c = AddSignal("C");
        auto message = std::make_unique<NetMessage>();
        message->SetName("F");
        // The id is wider than the six bits of a LIN frame id on purpose: 0x13C keeps 0x3C, which
        // the writer prints as 60. That is also the id of the master request, yet F remains an
        // ordinary frame because it carries signals.
        message->SetId(0x13C);
        message->SetSize(2);
        frame = database.AddMessage(std::move(message));
        // The link is set in both directions, from the frame to its signals and from the signal
        // back to the frame. C is passed over and so belongs to no frame. No start bit is set, so
        // A and B are both written at offset 0.
        for (NetSignal* signal : {a, b}) {
            frame->AddSignal(signal);
            signal->SetMessage(frame);
        }
        // The sender is recorded on the ECU and on the message alike, so that the two views of the
        // network agree.
        slave->AddTxMessage(frame);
        frame->SetSender(slave);
        // The master receives the whole message and lists no signals of its own. Its subscriptions
        // therefore have to be worked out from the signals of F, which gives A and B.
        master->AddRxMessage(frame);
    }
    // Makes an 8-bit signal, hands it to the database and returns a pointer to it. The name need
    // not be new: later tests add a second A or E this way to see how equal names are resolved.
    NetSignal* AddSignal(const std::string& name)
    {
        auto signal = std::make_unique<NetSignal>();
        signal->SetName(name);
        signal->SetBitSize(8);
        return database.AddSignal(std::move(signal));
    }
    // Converts the network as it stands at the time of the call, so a test has to finish its
    // changes first. The caller owns the returned file, and each call makes another one.
    std::unique_ptr<NetConfigLdfFile> Convert() { return ConvertNetToLdf(database); }
};

TEST(NetToLdf, MasterNodeValuesFromTheAttributes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        double timeBase;
        double jitter;
        // A value that the network does not give shows up as 0xFFFFFFFF for the bit length and 255
        // for the tolerance, while the time base and jitter fall back to 0.
        uint32_t bitLength;
        uint8_t tolerant;
    };
    // The last case checks that unreadable text counts as not given. "99999999999" is made of
    // digits only but exceeds the largest 32-bit value, 4294967295, so it must end as 0xFFFFFFFF
    // and not as a truncated number; the empty text gives 255, not 0.
    const Case cases[] = {
        {"time base and jitter", {{"Time base", "5.000000"}, {"Jitter", "0.100000"}}, 5.0, 0.1, 0xFFFFFFFF, 255},
        {"tolerant", {{"Tolerant", "30"}}, 0, 0, 0xFFFFFFFF, 30},
        {"bit length", {{"Bit length", "12"}}, 0, 0, 12, 255},
        {"not numbers", {{"Time base", "abc"}, {"Bit length", "99999999999"}, {"Tolerant", ""}}, 0, 0, 0xFFFFFFFF, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a network of its own; otherwise the attributes appended for one case
        // would still be there in the next.
        Network network;
        for (const auto& attribute : c.attributes) {
            network.master->Attributes().Append(attribute.first, attribute.second);
        }
        auto file = network.Convert();
        // The cast gives null both when no node M exists and when M was converted to another kind
        // of node, so the assertion after it covers the two before the pointer is used.
        const auto* master = dynamic_cast<const LdfMasterNode*>(file->LookupNode("M"));
        ASSERT_NE(master, nullptr);
        // The lookup by name and the file's own master entry have to lead to the same object, not
        // to two equal ones.
        EXPECT_EQ(file->GetMasterNodeObject(), master);
        EXPECT_EQ(master->GetTimeBase(), c.timeBase);
        EXPECT_EQ(master->GetJitter(), c.jitter);
        EXPECT_EQ(master->GetBitLength(), c.bitLength);
        EXPECT_EQ(master->GetTolerant(), c.tolerant);
    }
}

TEST(NetToLdf, HeaderFromTheProperties)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> properties;
        double speed;
    };
    // The file's speed is in kbit/s. A baud rate is divided by 1000, 19200 giving 19.2, and goes
    // before a speed given beside it, so the 10.4 of the first case is ignored. A speed alone is
    // taken unscaled, and text that is no number leaves 0.
    const Case cases[] = {
        {"baud rate in bit/s", {{"Baudrate", "19200"}, {"Speed", "10.4"}}, 19.2},
        {"speed as it stands", {{"Speed", "10.4"}}, 10.4},
        {"not a number", {{"Baudrate", "fast"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network;
        network.database.Properties().Append("Protocol version", "2.1");
        for (const auto& property : c.properties) {
            network.database.Properties().Append(property.first, property.second);
        }
        // The channel name is read from the attributes of the database, whereas the protocol
        // version and the speed come from its properties. Appending it to the other list would not
        // test the same path.
        network.database.Attributes().Append("Channel name", "DB");
        auto file = network.Convert();
        // The speed can be the result of a division, so it is compared with the tolerance of
        // EXPECT_DOUBLE_EQ and not bit for bit.
        EXPECT_DOUBLE_EQ(file->GetSpeed(), c.speed);
        EXPECT_STREQ(file->GetProtocolVersion(), "2.1");
        EXPECT_STREQ(file->GetChannelName(), "DB");
    }
}

TEST(NetToLdf, FramesSignalsPublishersAndSubscribers)
{
    Network network;
    auto file = network.Convert();
    // Each count that guards a later access is asserted, so a failed conversion ends the test here
    // and not in a null pointer or a bad index.
    ASSERT_EQ(file->GetUnconditionalFramesCount(), 1u);
    const LdfUnconditionalFrame* frame = file->LookupUnconditionalFrame("F");
    ASSERT_NE(frame, nullptr);
    // Only the low six bits of 0x13C are kept: 0x13C & 0x3F = 0x3C.
    EXPECT_EQ(frame->GetId(), 0x3C);
    EXPECT_EQ(frame->GetSize(), 2u);
    EXPECT_EQ(frame->GetSignalList().size(), 2u);
    const LdfNode* slave = file->LookupNode("S");
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(frame->GetPublisherObject(), slave);
    EXPECT_EQ(slave->GetDiagnosticAddress(), 5u);
    const LdfStandardSignal* a = file->LookupStandardSignal("A");
    ASSERT_NE(a, nullptr);
    // A signal takes the publisher of the frame that carries it.
    EXPECT_EQ(a->GetPublisherObject(), slave);
    EXPECT_EQ(a->GetFrame(), frame);
    const LdfNode* master = file->LookupNode("M");
    // The network named only the message F as received, so the two subscriptions are the signals A
    // and B of that frame.
    ASSERT_EQ(master->GetSubscribedSignalsCount(), 2u);
    EXPECT_EQ(a->GetSubscribersCount(), 1u);
    // C is in no frame. It is still converted, but counts as unmapped and has no publisher, since
    // a signal gets its publisher through the frame.
    EXPECT_EQ(file->GetUnmappedStandardSignalsCount(), 1u);
    EXPECT_EQ(file->LookupStandardSignal("C")->GetPublisherObject(), nullptr);
    EXPECT_EQ(file->GetSignalEncodingTypesCount(), 0u);
}

// As soon as an ECU lists received signals itself, that list decides alone. The master still
// receives F with A and B, but having named only B it subscribes to B, and A is left without a
// subscriber.
TEST(NetToLdf, OwnReceivedSignalsReplaceTheMessageSignals)
{
    Network network;
    network.master->AddRxSignal(network.b);
    auto file = network.Convert();
    const LdfNode* master = file->LookupNode("M");
    ASSERT_EQ(master->GetSubscribedSignalsCount(), 1u);
    EXPECT_STREQ(master->GetSubscribedSignal(0)->GetName(), "B");
    EXPECT_EQ(file->LookupStandardSignal("A")->GetSubscribersCount(), 0u);
}

TEST(NetToLdf, OneListedEncodingPerValueTable)
{
    Network network;
    // The values 0, 1 and 3 leave a gap, so the third entry tells the stored number from its
    // position: index 2 must hold the value 3.
    for (const auto& entry : {std::make_pair(0, "Off"), std::make_pair(1, "On"), std::make_pair(3, "Error")}) {
        auto value = std::make_unique<NetVTabValue>();
        // Start and end of the range are equal, which makes the entry a single value; the test
        // expects such an entry as a logical value with its text.
        value->SetRangeStart(entry.first);
        value->SetRangeEnd(entry.first);
        value->SetText(entry.second);
        network.a->AddVTabValue(std::move(value));
    }
    auto file = network.Convert();
    ASSERT_EQ(file->GetSignalEncodingTypesCount(), 1u);
    // The encoding belongs to the file, and this reference is good only while the file lives. Its
    // address is used below to show that the signal and the representation point to this one
    // object and not to copies.
    const ILdfSignalEncodingType& encoding = *file->GetSignalEncodingType(0);
    EXPECT_STREQ(encoding.GetName(), "A_Encoding");
    ASSERT_EQ(encoding.GetValuesCount(), 3u);
    const auto* last = dynamic_cast<const ILdfLogicalValue*>(encoding.GetValue(2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetSignalValue(), 3u);
    EXPECT_STREQ(last->GetTextInfo(), "Error");
    EXPECT_EQ(file->LookupStandardSignal("A")->GetEncodingType(), &encoding);
    // The representation is what ties signals to an encoding in an LDF file. Only A has a value
    // table, so there is one representation, and it lists one signal.
    ASSERT_EQ(file->GetSignalRepresentationsCount(), 1u);
    EXPECT_EQ(file->GetSignalRepresentation(0)->GetEncodingType(), &encoding);
    EXPECT_EQ(file->GetSignalRepresentation(0)->GetSignalsCount(), 1u);
}

// Asks the database itself for its LDF file in place of calling the converter. The first call has
// to produce the file from the network, and the second has to return the same object, so pointers
// taken from the first call remain usable.
TEST(NetToLdf, TheFormatRowConvertsAndKeepsTheResult)
{
    Network network;
    INetConfigLdfFile* first = network.database.GetLdfFile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(network.database.GetLdfFile(), first);
    EXPECT_EQ(first->GetUnconditionalFramesCount(), 1u);
}

// The diagnostic addresses an LDF file gives its slaves come back after the
// way through the generic network (which keeps them as ECU attributes); a
// slave without one gets the first NAD no slave holds, which its diagnostic
// address then names too; the master has none.
TEST(NetToLdf, DiagnosticAddressesSurviveTheGenericNetwork)
{
    NetConfigLdfFile read;
    // S3 is left out of the Diagnostic_addresses section on purpose, so that one slave has to be
    // given an address on the way back. If the text can't be read, the reader's log is shown.
    ASSERT_TRUE(read.LoadText(ldftest::Lines({"LIN_protocol_version = \"2.2\";", "LIN_language_version = \"2.2\";",
        "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: S1, S2, S3;", "}",
        "Diagnostic_addresses {", "  S1: 0x10;", "  S2: 0x7F;", "}"})))
        << read.GetLog();
    NetConfig config(&Formats());
    // First half of the way: the LDF objects become a generic database held by the config. The
    // second half below starts from that database, so an address reaches the result only if the
    // generic network carried it.
    ConvertLdfToNet(&config, &read);
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    auto converted = ConvertNetToLdf(*config.GetNetDataBase(0));
    struct Expected {
        const char* node;
        uint32_t address;
        // False where the result is meant to differ from the file that was read, which is the case
        // for S3: it had no address there and gets one in the conversion.
        bool asRead;
    };
    // S1 holds 0x10 and S2 0x7F, so the first NAD that no slave holds is 0x01, and S3 gets it. The
    // master's 0xFFFFFFFF means that it has no address, before and after.
    for (const Expected& expected : {Expected{"M", 0xFFFFFFFFu, true}, Expected{"S1", 0x10, true},
             Expected{"S2", 0x7F, true}, Expected{"S3", 0x01, false}}) {
        const LdfNode* node = converted->LookupNode(expected.node);
        ASSERT_NE(node, nullptr) << expected.node;
        if (expected.asRead) {
            EXPECT_EQ(node->GetDiagnosticAddress(), read.LookupNode(expected.node)->GetDiagnosticAddress())
                << expected.node;
        }
        EXPECT_EQ(node->GetDiagnosticAddress(), expected.address) << expected.node;
    }
    EXPECT_EQ(converted->GetSlaveNodesCount(), 3u);
}

TEST(NetToLdf, DiagnosticAddressPropertyBeforeAttribute)
{
    struct Case {
        const char* name;
        const char* property; // null: none
        const char* attribute; // null: none
        uint32_t address;
    };
    // The property wins whenever it can be read: with "5" and "6" given, the result is 5. Text
    // that is no number, such as "x", doesn't block the search, and the attribute's 6 is used.
    // With neither, the slave gets 1.
    const Case cases[] = {
        {"property (ARXML)", "5", nullptr, 5},
        {"attribute (LDF)", nullptr, "6", 6},
        {"both", "5", "6", 5},
        {"unreadable property", "x", "6", 6},
        // The slave's NAD, the first free one, made up.
        {"neither", nullptr, nullptr, 1},
    };
    for (const Case& c : cases) {
        // The database is built by hand here because the slave of Network already has the property
        // "Diagnostic address", which would decide every case.
        NetDataBase database(&Formats());
        database.SetProtocol(NetProtocol::Lin);
        NetEcu* ecu = database.AddEcu(std::make_unique<NetEcu>("S"));
        if (c.property != nullptr) {
            ecu->Properties().Append("Diagnostic address", c.property);
        }
        if (c.attribute != nullptr) {
            ecu->Attributes().Append("Diagnostic address", c.attribute);
        }
        auto file = ConvertNetToLdf(database);
        const LdfNode* node = file->LookupNode("S");
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->GetDiagnosticAddress(), c.address) << c.name;
    }
}

} // namespace

namespace {

TEST(NetToLdf, VersionsOfTheNetworkOrItsNodes)
{
    // LIN tools read no file without its versions: the language is the
    // protocol's when the network gives none, the protocol a node's when the
    // network names none, else 2.1.
    struct Case {
        const char* name;
        const char* protocol; // null: none
        const char* language;
        const char* masterProtocol;
        const char* slaveProtocol;
        const char* expectedProtocol;
        const char* expectedLanguage;
    };
    // An empty text counts the same as none: the empty language follows the protocol 1.3, and the
    // empty protocol lets the slave's 2.2 through. Among the nodes the master goes first even with
    // the lower version, so 2.0 is chosen although the slave says 2.2.
    const Case cases[] = {
        {"both given", "2.2", "2.1", nullptr, nullptr, "2.2", "2.1"},
        {"protocol only", "2.1", nullptr, nullptr, nullptr, "2.1", "2.1"},
        {"empty language", "1.3", "", nullptr, nullptr, "1.3", "1.3"},
        {"the master's", nullptr, nullptr, "2.0", "2.2", "2.0", "2.0"},
        {"a slave's", "", nullptr, nullptr, "2.2", "2.2", "2.2"},
        {"none", nullptr, nullptr, nullptr, nullptr, "2.1", "2.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network;
        // Null appends nothing while "" appends an empty property, so the two ways of giving no
        // version are tested apart.
        if (c.protocol != nullptr) {
            network.database.Properties().Append("Protocol version", c.protocol);
        }
        if (c.language != nullptr) {
            network.database.Properties().Append("Language version", c.language);
        }
        // The nodes carry their version as an attribute, unlike the network, where it is a
        // property of the same name.
        if (c.masterProtocol != nullptr) {
            network.master->Attributes().Append("Protocol version", c.masterProtocol);
        }
        if (c.slaveProtocol != nullptr) {
            network.slave->Attributes().Append("Protocol version", c.slaveProtocol);
        }
        auto file = network.Convert();
        EXPECT_STREQ(file->GetProtocolVersion(), c.expectedProtocol);
        EXPECT_STREQ(file->GetLanguageVersion(), c.expectedLanguage);
    }
}

TEST(NetToLdf, SlavesOfALin2NetworkGetTheAttributesTheGrammarRequires)
{
    Network network;
    network.database.Properties().Append("Protocol version", "2.1");
    // S2 gives neither an address nor a product id, only its own protocol version. It shows which
    // values are made up for a slave, while S shows those taken from the network.
    NetEcu* other = network.database.AddEcu(std::make_unique<NetEcu>("S2"));
    other->Attributes().Append("Protocol version", "2.0");
    auto file = network.Convert();
    const auto* slave = dynamic_cast<const LdfSlaveNode*>(file->LookupNode("S"));
    ASSERT_NE(slave, nullptr);
    EXPECT_TRUE(slave->HasAttributes());
    EXPECT_STREQ(slave->GetLinProtocol(), "\"2.1\"") << "the network's, quoted as the reader keeps it";
    EXPECT_EQ(slave->GetConfiguredNad(), 5) << "its diagnostic address";
    ASSERT_NE(slave->GetProductId(), nullptr);
    // Without a product id in the network, supplier and function are written as 0 and the variant
    // is left out, which gives the line "product_id=0x0000, 0x0000" in the text below.
    EXPECT_EQ(slave->GetProductId()->GetSupplierId(), 0);
    EXPECT_EQ(slave->GetProductId()->GetFunctionId(), 0);
    EXPECT_FALSE(slave->GetProductId()->HasVariant());
    const auto* second = dynamic_cast<const LdfSlaveNode*>(file->LookupNode("S2"));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetLinProtocol(), "\"2.0\"") << "its own";
    // S holds 5, so counting from 1 the very first NAD is free.
    EXPECT_EQ(second->GetConfiguredNad(), 1) << "the first NAD no slave has";
    // What is made up is told by each save of the file, not at once.
    EXPECT_STREQ(file->GetLog(), "");
    // The order of the notes is part of the check: slave by slave, the NAD before the product id,
    // and the schedule table last. S has no NAD note, because its diagnostic address 5 supplies
    // the value.
    EXPECT_EQ(file->CurrentSaveNotes(),
        (std::vector<std::string>{
            "WARNING. The network gives slave S no product id: product_id 0x0000, 0x0000 is written.",
            "WARNING. The network gives slave S2 no NAD: configured_NAD 0x01 is written.",
            "WARNING. The network gives slave S2 no product id: product_id 0x0000, 0x0000 is written.",
            "WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, is "
            "written."}));
    // The written text is checked as well as the objects, since the quotes, the number format and
    // the nesting of the section come from the writer.
    const std::string text = WriteLdfText(*file);
    EXPECT_NE(text.find(ldftest::Lines({"Node_attributes {", "\tS {", "\t\tLIN_protocol = \"2.1\";",
                  "\t\tconfigured_NAD=0x05;", "\t\tproduct_id=0x0000, 0x0000;", "\t}"})),
        std::string::npos)
        << text;

    // The slaves of a LIN 1.3 network have no such attributes.
    Network lin13;
    lin13.database.Properties().Append("Protocol version", "1.3");
    auto old = lin13.Convert();
    const auto* plain = dynamic_cast<const LdfSlaveNode*>(old->LookupNode("S"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->HasAttributes());
    EXPECT_STREQ(plain->GetLinProtocol(), "");
    EXPECT_EQ(plain->GetProductId(), nullptr);
    // With no slave holding attributes, the section has to be missing altogether and not be
    // written empty.
    EXPECT_EQ(WriteLdfText(*old).find("Node_attributes"), std::string::npos);
}

TEST(NetToLdf, FramesOfTheDiagnosticIdsWithoutSignalsAreTheDiagnosticFrames)
{
    Network network;
    // Adds an 8-byte message with neither signals nor sender; the database owns it, and the
    // returned pointer lets a test add more.
    const auto addMessage = [&network](const char* name, uint64_t id) {
        auto message = std::make_unique<NetMessage>();
        message->SetName(name);
        message->SetId(id);
        message->SetSize(8);
        return network.database.AddMessage(std::move(message));
    };
    addMessage("Request", 0x3C);
    addMessage("Response", 0x3D);
    // A second message with the id 0x3C: it must not lead to a second MasterReq, so the count
    // below stays at 2.
    addMessage("Again", 0x3C);
    NetMessage* empty = addMessage("Empty", 0x12);
    // Having a publisher is what keeps this frame without signals in the file; its id 0x12 is none
    // of the diagnostic ones.
    network.slave->AddTxMessage(empty);
    empty->SetSender(network.slave);
    auto file = network.Convert();
    EXPECT_EQ(file->GetDiagnosticFramesCount(), 2u) << "one of each";
    // The diagnostic frames get fixed names and eight one-byte signals each, whatever the messages
    // were called. The last signal, B7, starts at bit 7 * 8 = 56, and the two frames make 16
    // signals together.
    for (const char* name : {"MasterReq", "SlaveResp"}) {
        const ILdfDiagnosticFrame* frame = file->FindDiagnosticFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        ASSERT_EQ(frame->GetSignalsCount(), 8u) << name;
        EXPECT_STREQ(frame->GetSignal(7)->GetName(), (std::string(name) + "B7").c_str());
        EXPECT_EQ(frame->GetSignal(7)->GetOffset(), 56);
    }
    EXPECT_EQ(file->FindDiagnosticFrameByName("MasterReq")->GetId(), 0x3C);
    EXPECT_EQ(file->FindDiagnosticFrameByName("SlaveResp")->GetId(), 0x3D);
    EXPECT_EQ(file->GetDiagnosticSignalsCount(), 16u);
    // The message became the diagnostic frame MasterReq, so its former name must not also appear
    // among the unconditional frames.
    EXPECT_EQ(file->LookupUnconditionalFrame(std::string_view("Request")), nullptr);
    ASSERT_NE(file->LookupUnconditionalFrame(std::string_view("Empty")), nullptr)
        << "other frames stay, those without signals too when they have a publisher";
    EXPECT_NE(file->LookupUnconditionalFrame(std::string_view("F")), nullptr) << "one with signals stays too";
}

TEST(NetToLdf, ScheduleTableOfEveryFrameInTheSlotItNeeds)
{
    // 1.4 times 34 header bits and 10 bits a byte of the response and its
    // checksum, at the speed, rounded up to the master's time base.
    struct Case {
        const char* name;
        const char* baudrate; // null: none
        const char* timeBase; // null: none
        uint8_t size;
        double delay;
    };
    // Two bytes need 34 + 10 * (2 + 1) = 64 bits, times 1.4 is 89.6, at 19.2 kbit/s about 4.67 ms,
    // so one step of 5 ms. Eight bytes need 173.6 bits or about 9.04 ms, which gives 10; at 10.4
    // kbit/s about 16.7 ms, which gives 17 in whole milliseconds. One byte needs about 3.94 ms,
    // and with steps of 1.5 ms the first that is enough is 4.5.
    const Case cases[] = {
        {"2 bytes at 19.2 kbit/s, time base 5 ms", "19200", "5.000000", 2, 5},
        {"8 bytes at 19.2 kbit/s, time base 5 ms", "19200", "5.000000", 8, 10},
        {"8 bytes at 19.2 kbit/s, no time base", "19200", nullptr, 8, 10},
        {"8 bytes at 10.4 kbit/s, no time base", "10400", nullptr, 8, 17},
        {"8 bytes, no speed", nullptr, "5.000000", 8, 10},
        {"1 byte at 19.2 kbit/s, time base 1.5 ms", "19200", "1.500000", 1, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network;
        if (c.baudrate != nullptr) {
            network.database.Properties().Append("Baudrate", c.baudrate);
        }
        if (c.timeBase != nullptr) {
            network.master->Attributes().Append("Time base", c.timeBase);
        }
        // Only the size of the frame changes, not its signals: the slot is reckoned from the bytes
        // on the bus.
        network.frame->SetSize(c.size);
        auto file = network.Convert();
        ASSERT_EQ(file->GetScheduleTablesCount(), 1u);
        const ILdfScheduleTable* table = file->GetScheduleTable(0);
        EXPECT_STREQ(table->GetName(), "Normal_Schedule");
        ASSERT_EQ(table->GetTasksCount(), 1u);
        // A task can hold various commands, and only a frame command names a frame; the cast gives
        // null for another kind.
        const auto* command = dynamic_cast<const IFrameCommand*>(table->GetTask(0)->GetCommand());
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->GetFrame()->GetName(), "F");
        EXPECT_DOUBLE_EQ(table->GetTask(0)->GetWrittenDelay(), c.delay);
    }
    NetDataBase empty(&Formats());
    empty.SetProtocol(NetProtocol::Lin);
    EXPECT_EQ(ConvertNetToLdf(empty)->GetScheduleTablesCount(), 0u) << "no frame, no table";
}

// The entries of a table that the file holds as the LIN version has them,
// and what is left out or made up, each with its save note.
TEST(NetToLdf, ScheduleEntriesAsTheFileCanHoldThem)
{
    struct Case {
        const char* name;
        NetScheduleCommand command;
        const char* node;
        bool namesFrame;
        // What the numbers mean depends on the command. For AssignFrameIdRange the first is the
        // start index and the rest are PIDs, so {3} has no PID and {0, 1, 2, 3, 4, 5} has five.
        // For ConditionalChangeNAD they follow the NAD, which is taken from the node.
        std::vector<uint32_t> values;
        double delay;
        const char* line; // the entry's line in table T; null: left out
        const char* note; // null: none
    };
    // In the first case the slave's address 5 is put in front of the values; with no slave named,
    // 127 (0x7F) takes its place. A delay of -0.0 is still zero and must be written as "0", not
    // "-0", while -1 ms drops the entry.
    const Case cases[] = {
        {"ConditionalChangeNAD of the slave", NetScheduleCommand::ConditionalChangeNad, "S", false, {1, 2, 3, 4, 6},
            10, "\t\tConditionalChangeNAD {5, 1, 2, 3, 4, 6} delay 10 ms;", nullptr},
        {"ConditionalChangeNAD of no slave", NetScheduleCommand::ConditionalChangeNad, "", false, {1, 2, 3, 4, 6}, 10,
            "\t\tConditionalChangeNAD {127, 1, 2, 3, 4, 6} delay 10 ms;",
            "WARNING. Schedule table T: its ConditionalChangeNAD entry names no slave: it is written for NAD 0x7F, "
            "which addresses every slave."},
        {"AssignFrameIdRange without PIDs", NetScheduleCommand::AssignFrameIdRange, "S", false, {3}, 10,
            "\t\tAssignFrameIdRange {S, 3} delay 10 ms;", nullptr},
        {"AssignFrameIdRange with four PIDs", NetScheduleCommand::AssignFrameIdRange, "S", false, {3, 4, 5, 6, 0}, 10,
            "\t\tAssignFrameIdRange {S, 3, 4, 5, 6, 0} delay 10 ms;", nullptr},
        {"AssignFrameIdRange with five PIDs", NetScheduleCommand::AssignFrameIdRange, "S", false, {0, 1, 2, 3, 4, 5},
            10, nullptr,
            "WARNING. Schedule table T: its AssignFrameIdRange entry gives 5 PIDs where AssignFrameIdRange takes 4: "
            "it is left out."},
        {"DataDump of a node that is none", NetScheduleCommand::DataDump, "X", false, {1, 2, 3, 4, 5}, 10, nullptr,
            "WARNING. Schedule table T: its DataDump entry names no slave of the network: it is left out."},
        {"DataDump of the master", NetScheduleCommand::DataDump, "M", false, {1, 2, 3, 4, 5}, 10, nullptr,
            "WARNING. Schedule table T: its DataDump entry names no slave of the network: it is left out."},
        {"AssignFrameId of the frame", NetScheduleCommand::AssignFrameId, "S", true, {}, 10,
            "\t\tAssignFrameId {S, F} delay 10 ms;", nullptr},
        {"AssignFrameId of no frame", NetScheduleCommand::AssignFrameId, "S", false, {}, 10, nullptr,
            "WARNING. Schedule table T: its AssignFrameId entry names no frame of the file: it is left out."},
        {"SaveConfiguration, 1.25 ms after", NetScheduleCommand::SaveConfiguration, "S", false, {}, 1.25,
            "\t\tSaveConfiguration {S} delay 1.25 ms;", nullptr},
        {"SaveConfiguration, delay -0", NetScheduleCommand::SaveConfiguration, "S", false, {}, -0.0,
            "\t\tSaveConfiguration {S} delay 0 ms;", nullptr},
        {"frame, delay -1 ms", NetScheduleCommand::Frame, "", true, {}, -1, nullptr,
            "WARNING. Schedule table T: the entry of frame F has the delay -1 ms, which is no delay: it is left "
            "out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network;
        network.database.Properties().Append("Protocol version", "2.1");
        NetScheduleTable table;
        table.name = "T";
        // This entry is the same in each case. It keeps table T from becoming empty, so that
        // leaving out the second entry doesn't take the table with it.
        table.entries.push_back({NetScheduleCommand::Frame, network.frame, "", {}, 5});
        table.entries.push_back({c.command, c.namesFrame ? network.frame : nullptr, c.node, c.values, c.delay});
        network.database.AddScheduleTable(std::move(table));
        auto file = network.Convert();
        const std::string text = WriteLdfText(*file);
        // The search text runs from the head of the table to its closing brace. An entry that is
        // left out therefore has to leave no line at all, since anything between F and the brace
        // would break the match.
        const std::string head = "\r\n\tT {\r\n\t\tF delay 5 ms;\r\n";
        EXPECT_NE(text.find(head + (c.line != nullptr ? std::string(c.line) + "\r\n" : "") + "\t}\r\n"),
                  std::string::npos)
            << text;
        std::vector<std::string> notes;
        // Notes on other matters, such as the slave's missing product id, come up in these
        // networks too. Only those that speak of a "Schedule table" are kept for the comparison.
        for (const std::string& note : file->CurrentSaveNotes()) {
            if (note.find("Schedule table") != std::string::npos) {
                notes.push_back(note);
            }
        }
        EXPECT_EQ(notes, c.note != nullptr ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    }
}

// A LIN 2.1 event-triggered frame needs its collision-resolving table: one
// whose table keeps no entry (it sends only a frame that is left out) is
// left out, and so is the table that sends it, which then keeps none.
TEST(NetToLdf, EventTriggeredFrameGoesWithItsCollisionTable)
{
    Network network;
    network.database.Properties().Append("Protocol version", "2.1");
    const auto addMessage = [&network](const char* name, uint64_t id) {
        auto message = std::make_unique<NetMessage>();
        message->SetName(name);
        message->SetId(id);
        message->SetSize(2);
        return network.database.AddMessage(std::move(message));
    };
    const NetMessage* event = addMessage("E", 0x3A);
    // X has neither signals nor a sender, so it is left out, and that starts the chain: Col sends
    // only X and becomes empty, E loses its collision table, and Main, which sends only E, becomes
    // empty too.
    const NetMessage* bare = addMessage("X", 0x20);
    // E stands for the frame F on the bus, and its table is given by name, not by pointer. The
    // table may thus be added afterwards, as the next line does.
    network.database.AddEventTriggeredFrame({event, {network.frame}, "Col"});
    network.database.AddScheduleTable({"Col", {{NetScheduleCommand::Frame, bare, "", {}, 10}}});
    network.database.AddScheduleTable({"Main", {{NetScheduleCommand::Frame, event, "", {}, 10}}});
    auto file = network.Convert();
    EXPECT_EQ(file->GetEventTriggeredFramesCount(), 0u);
    ASSERT_EQ(file->GetScheduleTablesCount(), 1u);
    // With Col and Main both gone no table is left, so the made-up schedule is written as if the
    // network had given none.
    EXPECT_STREQ(file->GetScheduleTable(0)->GetName(), "Normal_Schedule");
    EXPECT_EQ(file->CurrentSaveNotes(),
        (std::vector<std::string>{
            "WARNING. Frame X has neither signals nor publisher: it is left out, with its schedule entries.",
            "WARNING. The network gives slave S no product id: product_id 0x0000, 0x0000 is written.",
            "WARNING. Event-triggered frame E names the collision-resolving schedule table Col, which the file has "
            "not: it is left out.",
            "WARNING. Schedule table Col has no entry left: it is left out.",
            "WARNING. Schedule table Main sends E, which is no frame of the file: the entry is left out.",
            "WARNING. Schedule table Main has no entry left: it is left out.",
            "WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, is "
            "written."}));

    // With a frame in its table, both are written; the table named by name.
    network.database.AddScheduleTable({"Col", {{NetScheduleCommand::Frame, network.frame, "", {}, 10}}});
    // The same network is converted again. The first Col still sends only X, but the Col just
    // added sends F and so keeps an entry, and E finds its table by that name.
    auto second = network.Convert();
    ASSERT_EQ(second->GetEventTriggeredFramesCount(), 1u);
    EXPECT_NE(WriteLdfText(*second).find("\r\nEvent_triggered_frames {\r\n\tE: Col, 0x3A, F;\r\n}\r\n"),
              std::string::npos)
        << WriteLdfText(*second);
}

// LIN tools read no frame without its publisher: a frame no node sends is
// left out with one line, with its schedule entries and the signals only
// frames left out carry; a signal that a written frame carries too (a copy of
// its name, or the same signal) stays, without a second name.
TEST(NetToLdf, FramesNoNodeSendsAreLeftOutWithTheSignalsOnlyTheyCarry)
{
    Network network;
    network.database.Properties().Append("Protocol version", "2.1");
    // Adds a frame that the master receives but no node sends. A signal that already belongs to a
    // message keeps its link, so B still points to F after H has taken it up as well.
    const auto addMessage = [&network](const char* name, uint64_t id, std::vector<NetSignal*> signals) {
        auto message = std::make_unique<NetMessage>();
        message->SetName(name);
        message->SetId(id);
        message->SetSize(2);
        NetMessage* added = network.database.AddMessage(std::move(message));
        for (NetSignal* signal : signals) {
            added->AddSignal(signal);
            if (signal->GetNetMessage() == nullptr) {
                signal->SetMessage(added);
            }
        }
        network.master->AddRxMessage(added);
        return added;
    };
    // G carries a copy of A, and D; H the signal B of F itself, and E; H2
    // another E; K nothing. The master receives them all.
    NetSignal* copy = network.AddSignal("A");
    NetSignal* d = network.AddSignal("D");
    const NetMessage* g = addMessage("G", 0x11, {copy, d});
    NetSignal* e = network.AddSignal("E");
    const NetMessage* h = addMessage("H", 0x12, {network.b, e});
    NetSignal* again = network.AddSignal("E");
    const NetMessage* h2 = addMessage("H2", 0x14, {again});
    const NetMessage* k = addMessage("K", 0x13, {});
    // Main mixes the written frame F with entries for G, H and K, among them a command that only
    // names its frame. Just the entry of F may remain, and because it does, Main stays and no
    // Normal_Schedule is made up.
    network.database.AddScheduleTable({"Main",
        {{NetScheduleCommand::Frame, network.frame, "", {}, 10}, {NetScheduleCommand::Frame, g, "", {}, 10},
         {NetScheduleCommand::AssignFrameId, h, "S", {}, 10}, {NetScheduleCommand::Frame, k, "", {}, 10}}});
    network.database.AddScheduleTable({"OnlyG", {{NetScheduleCommand::Frame, g, "", {}, 10}}});
    network.database.AddScheduleTable({"H2", {{NetScheduleCommand::Frame, h2, "", {}, 10}}});
    auto file = network.Convert();
    // A signal is reported only if no written frame carries its name: G names D but not A, and H
    // names E but not B. H2 reports its own E, because H, the other frame with that name, is left
    // out too. The entries dropped from Main get no notes of their own, as the line of the frame
    // covers them.
    EXPECT_EQ(file->CurrentSaveNotes(),
        (std::vector<std::string>{
            "WARNING. Frame G has no publisher: it is left out, with its schedule entries and its signal D, which "
            "no frame of the file carries.",
            "WARNING. Frame H has no publisher: it is left out, with its schedule entries and its signal E, which "
            "no frame of the file carries.",
            "WARNING. Frame H2 has no publisher: it is left out, with its schedule entries and its signal E, which "
            "no frame of the file carries.",
            "WARNING. Frame K has neither signals nor publisher: it is left out, with its schedule entries.",
            "WARNING. The network gives slave S no product id: product_id 0x0000, 0x0000 is written.",
            "WARNING. Schedule table OnlyG has no entry left: it is left out.",
            "WARNING. Schedule table H2 has no entry left: it is left out."}));
    // C, the signal of no frame, is no signal of a frame left out: it stays.
    const std::string text = WriteLdfText(*file);
    // A and B appear once each, with the master as subscriber just once, even though it also
    // received the copy of A in G and B again in H. F is written with 60, the decimal form of
    // 0x3C.
    for (const char* section :
         {"\r\nSignals {\r\n\tA: 8, 0, S, M;\r\n\tB: 8, 0, S, M;\r\n\tC: 8, 0, NoPublisher;\r\n}\r\n",
          "\r\nFrames {\r\n\tF: 60, S, 2 {\r\n\t\tA, 0;\r\n\t\tB, 0;\r\n\t}\r\n}\r\n",
          "\r\nSchedule_tables {\r\n\tMain {\r\n\t\tF delay 10 ms;\r\n\t}\r\n}\r\n"}) {
        EXPECT_NE(text.find(section), std::string::npos) << section << "\n" << text;
    }
    EXPECT_EQ(file->GetStandardSignalsCount(), 3u) << "A, B and C, the signal of no frame, which stays";
    const LdfNode* master = file->LookupNode("M");
    ASSERT_NE(master, nullptr);
    // The master received five frames, F, G, H, H2 and K; only F is in the file, so only F and its
    // two signals may be left as subscriptions.
    EXPECT_EQ(master->GetSubscribedFramesCount(), 1u);
    EXPECT_EQ(master->GetSubscribedSignalsCount(), 2u);
}

// A signal of one name in two frames is one signal when size and sender are
// the same (each frame carries it at its own offset), else a signal of its
// own name.
TEST(NetToLdf, SignalsOfOneNameInTwoFrames)
{
    // The two rounds differ only in the size of the second A: 8 bits as in F, or 4.
    for (const bool sameSize : {true, false}) {
        SCOPED_TRACE(sameSize ? "same size" : "another size");
        Network network;
        auto message = std::make_unique<NetMessage>();
        message->SetName("G");
        message->SetId(0x11);
        message->SetSize(2);
        NetMessage* second = network.database.AddMessage(std::move(message));
        NetSignal* again = network.AddSignal("A");
        // The second A lies at bit 8 of G while the first lies at bit 0 of F. The offset belongs
        // to the frame's entry, so this difference alone must not split the signal in two.
        again->SetStartBit(8);
        again->SetBitSize(sameSize ? 8 : 4);
        second->AddSignal(again);
        again->SetMessage(second);
        network.slave->AddTxMessage(second);
        second->SetSender(network.slave);
        network.master->AddRxMessage(second);
        auto file = network.Convert();
        const std::string text = WriteLdfText(*file);
        // With equal size and sender G refers to the shared A; with another size its signal
        // becomes A_2. The 17 is the id 0x11 in decimal.
        const std::string carried = sameSize ? "\tG: 17, S, 2 {\r\n\t\tA, 8;\r\n\t}" : "\tG: 17, S, 2 {\r\n\t\tA_2, 8;\r\n\t}";
        EXPECT_NE(text.find(carried), std::string::npos) << text;
        EXPECT_NE(text.find("\r\n\tA: 8, 0, S, M;\r\n"), std::string::npos) << "subscribed once\n" << text;
        // A, B and C make 3; with the other size A_2 comes on top and makes 4.
        EXPECT_EQ(file->GetStandardSignalsCount(), sameSize ? 3u : 4u);
    }
}

} // namespace
