/*
 * Exercises the parts a network is built from, without reading any file: ECUs, messages, signals,
 * attribute lists, the diagnostic collection and the number formatting. Objects are made by hand,
 * added out of order, twice or as null, and then read back by index, name or id. Two kinds of
 * container appear: a database owns the signals, messages and ECUs moved into it, while an ECU or
 * a diagnostic collection only points at objects owned elsewhere. Several tests also fix the
 * moment at which the text properties of a signal or message are taken from its fields.
 */
#include "netmodel/NetDataBase.h"
#include "netmodel/NetEcu.h"
#include "netmodel/NetFrameDiagnostic.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetNumberText.h"
#include "netmodel/NetSignal.h"

#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The caller keeps ownership. The ECU is handed bare pointers, so a test must hold these messages
// for as long as the ECU is in use.
std::unique_ptr<NetMessage> MakeMessage(const char* name, uint64_t id)
{
    auto message = std::make_unique<NetMessage>();
    message->SetName(name);
    message->SetId(id);
    return message;
}

// Reads by index, so the result shows the order the ECU keeps and not the order of adding.
std::vector<std::string> TxNames(const NetEcu& ecu)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < ecu.GetTxMessageCount(); ++i) {
        names.emplace_back(ecu.GetTxMessage(i)->GetName());
    }
    return names;
}

// Messages of one name that are different objects (two PDUs of one name in
// two packages) are both kept, in the order added; the same object once.
TEST(NetEcu, SentMessagesInNameOrderEachObjectOnce)
{
    auto a = MakeMessage("A", 1);
    auto lowerA = MakeMessage("a", 2);
    auto secondA = MakeMessage("A", 3);
    auto ab = MakeMessage("AB", 4);
    auto high = MakeMessage("\xE4", 5);
    NetEcu ecu("Ecu");
    ecu.AddTxMessage(lowerA.get());
    ecu.AddTxMessage(high.get());
    ecu.AddTxMessage(ab.get());
    ecu.AddTxMessage(a.get());
    ecu.AddTxMessage(secondA.get());
    // The same object again, then a null: neither adds an entry, so seven calls leave five
    // messages.
    ecu.AddTxMessage(a.get());
    ecu.AddTxMessage(nullptr);
    // Names compare byte by byte as unsigned values: A is 0x41, a is 0x61 and 0xE4 comes last.
    // With signed chars 0xE4 would be negative and come first.
    EXPECT_EQ(TxNames(ecu), (std::vector<std::string>{"A", "A", "AB", "a", "\xE4"}));
    EXPECT_EQ(ecu.GetTxMessage(0), a.get());
    EXPECT_EQ(ecu.GetTxMessage(1), secondA.get());
    EXPECT_EQ(ecu.FindTxMessageByName("A"), a.get());
    // The set is ordered by name, not by id, yet the id search must still find the right one of
    // the two messages called A.
    EXPECT_EQ(ecu.FindTxMessageById(3), secondA.get());
    EXPECT_EQ(ecu.FindTxMessageById(2), lowerA.get());
    // Five entries use indexes 0 to 4, so 5 is the first one past the end and gives null.
    EXPECT_EQ(ecu.GetTxMessage(5), nullptr);
}

TEST(NetEcu, EmptySetsFindNothing)
{
    NetEcu ecu("Ecu");
    // A search for id 0 in an empty set must give null and not some default entry.
    EXPECT_EQ(ecu.FindTxMessageById(0), nullptr);
    EXPECT_EQ(ecu.FindRxMessageByName("x"), nullptr);
    EXPECT_EQ(ecu.GetRxSignal(0), nullptr);
    EXPECT_FALSE(ecu.IsMaster());
    EXPECT_FALSE(ecu.IsSlave());
    ecu.SetMaster(true);
    EXPECT_TRUE(ecu.IsMaster());
    // Clear takes away the role as well as the name, not just the message and signal sets.
    ecu.Clear();
    EXPECT_FALSE(ecu.IsMaster());
    EXPECT_STREQ(ecu.GetName(), "");
}

TEST(NetDataBase, LookUpsAreExactAndFirstWins)
{
    NetDataBase database;
    database.SetName("Bus");
    database.SetProtocol(NetProtocol::Ethernet);
    NetEcu* ecu = database.AddEcu(std::make_unique<NetEcu>("gateway"));
    NetMessage* first = database.AddMessage(MakeMessage("M", 0x10));
    // Shares id 0x10 with the first message, so that the search by id below has two candidates and
    // must take the one added earlier.
    NetMessage* second = database.AddMessage(MakeMessage("N", 0x10));
    database.Properties().Append("Baudrate", "500000");
    database.Attributes().Append("BusType", "CAN");
    // Adding null is allowed and hands null back.
    EXPECT_EQ(database.AddEcu(nullptr), nullptr);

    EXPECT_EQ(database.FindEcuByName("gateway"), ecu);
    EXPECT_EQ(database.FindEcuByName("GATEWAY"), nullptr);
    // A name that is only the beginning of an ECU name does not match, and neither does one in
    // other letter case.
    EXPECT_EQ(database.FindEcuByName("gate"), nullptr);
    EXPECT_EQ(database.FindMessageById(0x10), first);
    EXPECT_EQ(database.FindMessageByName("N"), second);
    EXPECT_EQ(database.GetMessage(2), nullptr);
    EXPECT_STREQ(database.FindPropertyByName("Baudrate")->GetValue(), "500000");
    // Properties and attributes are separate lists: Baudrate was added as a property and must not
    // turn up among the attributes.
    EXPECT_EQ(database.FindAttributeByName("Baudrate"), nullptr);
    EXPECT_EQ(database.FindSignalByName(nullptr), nullptr);
    EXPECT_TRUE(database.IsNotFromArxml());
    database.SetFromArxml();
    EXPECT_TRUE(database.IsFromArxml());
}

TEST(NetEcu, AddingManyEqualsAddingEachInTurn)
{
    NetDataBase database;
    std::vector<NetSignal*> signals;
    for (const char* name : {"b", "a", "c", "a", "b", "d"}) {
        auto signal = std::make_unique<NetSignal>();
        signal->SetName(name);
        // The database takes ownership, so the pointer it returns is the one to keep; the local
        // unique_ptr is empty after the move.
        signals.push_back(database.AddSignal(std::move(signal)));
    }
    NetEcu oneByOne("one");
    NetEcu together("together");
    // Both ECUs start with the second b, at index 4, so that adding the rest has to merge with an
    // entry already there.
    oneByOne.AddRxSignal(signals[4]);
    together.AddRxSignal(signals[4]);
    for (NetSignal* signal : signals) {
        oneByOne.AddRxSignal(signal);
    }
    // The list contains signals[4] again, which must not be entered twice.
    together.AddRxSignals(std::vector<NetSignal*>(signals.begin(), signals.end()));
    together.AddRxSignals({nullptr});
    // An object that is repeated within one call and is also already present adds nothing.
    together.AddRxSignals({signals[3], signals[3]});
    oneByOne.AddRxSignal(signals[3]);
    EXPECT_EQ(together.GetRxSignals(), oneByOne.GetRxSignals());
    // Each object once; of one name the one there before first, then the
    // others in the order given.
    EXPECT_EQ(together.GetRxSignals(), (std::vector<NetSignal*>{signals[1], signals[3], signals[4], signals[0],
                                           signals[2], signals[5]}));
}

TEST(NetEcu, AddingManyOrdersLongAndShortNamesAsAddingEach)
{
    // Names shorter than eight bytes, names that agree in their first eight
    // bytes or more, and bytes above 0x7F.
    NetDataBase database;
    std::vector<NetSignal*> signals;
    for (const char* name : {"SignalLongName_2", "SignalLongName_10", "Sig", "Signal", "SignalLongName_2", "Z",
                             "\xC3\xA9t\xC3\xA9", "SignalLo", "SignalLongName_", "A", "Sig"}) {
        auto signal = std::make_unique<NetSignal>();
        signal->SetName(name);
        signals.push_back(database.AddSignal(std::move(signal)));
    }
    NetEcu oneByOne("one");
    NetEcu together("together");
    for (NetSignal* signal : signals) {
        oneByOne.AddRxSignal(signal);
    }
    together.AddRxSignals(std::vector<NetSignal*>(signals.begin(), signals.end()));
    // The single adds serve as the reference here: whatever way the batch sorts, it must give the
    // same pointers in the same order.
    EXPECT_EQ(together.GetRxSignals(), oneByOne.GetRxSignals());
    std::vector<std::string> names;
    for (const NetSignal* signal : together.GetRxSignals()) {
        names.emplace_back(signal->GetName());
    }
    // A name that is the beginning of another comes first, so Sig precedes Signal and SignalLo
    // precedes SignalLongName_. The ending _10 precedes _2 because the byte 1 is lower than 2;
    // numbers in names are not compared as numbers. The name that starts with 0xC3 comes last.
    const std::vector<std::string> expected = {"A", "Sig", "Sig", "Signal", "SignalLo", "SignalLongName_",
        "SignalLongName_10", "SignalLongName_2", "SignalLongName_2", "Z", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(names, expected);
    // The two equal names ending in _2 were given at places 0 and 4, and they keep that order at
    // places 7 and 8. Names alone could not show this, so the pointers are compared.
    EXPECT_EQ(together.GetRxSignals()[7], signals[0]);
    EXPECT_EQ(together.GetRxSignals()[8], signals[4]);
}

TEST(NetAttributeList, PairsInOrderAtFixedAddresses)
{
    NetAttributeList list;
    list.Append("first", "1");
    // Taken before the list grows, to show later that further appends do not move the entry.
    NetAttribute* first = list.At(0);
    const std::string value = "two";
    // The second name is given with its length of 6, so the zero byte in the middle is really
    // passed to the list and does not end the literal early.
    const NetAttributeList::Pair pairs[] = {{"second", value, true}, {std::string_view("th\0ird", 6), "3"}};
    list.AppendAll(pairs, 2);
    auto adopted = std::make_unique<NetAttribute>("fourth", "4");
    // Noted before the move, so that the check below can tell that the list keeps this very object
    // and not a copy.
    NetAttribute* fourth = adopted.get();
    list.Append(std::move(adopted));
    list.Append(nullptr);
    list.AppendAll(pairs, 0);

    // One single append, two pairs and the adopted object make 4; the null and the call with a
    // count of 0 add nothing.
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.At(0), first);
    EXPECT_EQ(list.At(3), fourth);
    EXPECT_EQ(list.At(4), nullptr);
    EXPECT_STREQ(list.At(1)->GetName(), "second");
    EXPECT_STREQ(list.At(1)->GetValue(), "two");
    // A text ends at its first zero byte, as the getters read it.
    EXPECT_STREQ(list.At(2)->GetName(), "th");
    EXPECT_EQ(list.Find("th"), list.At(2));
    EXPECT_EQ(list.Find("fourth"), fourth);
    EXPECT_EQ(list.Find(nullptr), nullptr);

    list.At(1)->SetValue("changed");
    list.At(1)->SetName("renamed");
    EXPECT_STREQ(list.At(1)->GetName(), "renamed");
    EXPECT_STREQ(list.At(1)->GetValue(), "changed");
    // Clears the texts of one entry only. The entry keeps its place in the list and can still be
    // read at index 2.
    list.At(2)->Clear();
    EXPECT_STREQ(list.At(2)->GetName(), "");
    EXPECT_STREQ(list.At(2)->GetValue(), "");
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(NetSignal, StandardPropertiesKeepTheValuesOfTheirMoment)
{
    NetSignal signal;
    signal.SetName("Speed");
    signal.SetStartBit(8);
    signal.SetBitSize(16);
    signal.SetMinimum(-1.5);
    signal.SetMaximum(250);
    signal.SetFactor(0.5);
    signal.SetOffset(2);
    signal.SetDescription("km/h");
    // The moment that counts: the standard properties show the fields as they are at this call.
    signal.SetStandardProperties("littleEndian", "unsignedType");
    // A change after the marking leaves the properties as they were.
    signal.SetName("Renamed");
    signal.SetMinimum(7);
    // The first access to the properties, after the name and minimum have changed. The standard
    // ones must still carry the marked values, and the appended one comes after them.
    signal.Properties().Append("Extra", "x");

    // Numbers with a fraction are written with six decimals, so -1.5 becomes -1.500000 and 250
    // becomes 250.000000, while start bit and bit size are plain integers. Ten standard entries
    // and Extra make 11.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Name", "Speed"},           {"Start bit", "8"},          {"Bit size", "16"},
        {"Minimum", "-1.500000"},    {"Maximum", "250.000000"},   {"Factor", "0.500000"},
        {"Offset", "2.000000"},      {"Byte order", "littleEndian"}, {"Value Type", "unsignedType"},
        {"Description text", "km/h"}, {"Extra", "x"}};
    ASSERT_EQ(signal.GetPropertyCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(signal.GetProperty(i)->GetName(), expected[i].first.c_str()) << i;
        EXPECT_STREQ(signal.GetProperty(i)->GetValue(), expected[i].second.c_str()) << i;
    }
    EXPECT_STREQ(signal.GetName(), "Renamed");

    // Read first, they are made from the fields at the marking as well.
    NetSignal unread;
    unread.SetName("Lazy");
    unread.SetStandardProperties("bigEndian", "signedType");
    EXPECT_STREQ(unread.FindPropertyByName("Name")->GetValue(), "Lazy");
    EXPECT_STREQ(unread.FindPropertyByName("Byte order")->GetValue(), "bigEndian");
    unread.Clear();
    // Clear drops the marking too; otherwise the ten standard properties would be made again at
    // this read.
    EXPECT_EQ(unread.GetPropertyCount(), 0u);
    EXPECT_STREQ(unread.GetByteOrderName(), "");
}

// The LIN sets: a signal without scaling and text, a frame without text;
// made on first use from the fields at the marking, as the full sets are.
TEST(NetSignal, LinStandardPropertiesKeepTheValuesOfTheirMoment)
{
    NetSignal signal;
    signal.SetName("Speed");
    signal.SetStartBit(8);
    signal.SetBitSize(16);
    // Set although the LIN set has no Minimum entry; the expected list shows that it is left out.
    signal.SetMinimum(3);
    signal.SetStandardProperties("littleEndian", "unsignedType", NetSignalProperties::Lin);
    // Nothing has read the properties yet, so this tests that start bit 8 was held from the
    // marking and is not fetched from the field at the first read.
    signal.SetStartBit(9);
    // Five entries against ten in the full set. The last name is spelled Value type here and Value
    // Type in the full set, and the texts are compared exactly.
    const std::vector<std::pair<std::string, std::string>> expected = {{"Name", "Speed"},
                                                                       {"Start bit", "8"},
                                                                       {"Bit size", "16"},
                                                                       {"Byte order", "littleEndian"},
                                                                       {"Value type", "unsignedType"}};
    ASSERT_EQ(signal.GetPropertyCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(signal.GetProperty(i)->GetName(), expected[i].first.c_str()) << i;
        EXPECT_STREQ(signal.GetProperty(i)->GetValue(), expected[i].second.c_str()) << i;
    }
    // A clear forgets the set: a new marking without one is the full set.
    signal.Clear();
    signal.SetStandardProperties("bigEndian", "signedType");
    EXPECT_EQ(signal.GetPropertyCount(), 10u);

    NetMessage message;
    message.SetName("Frame");
    message.SetSize(4);
    // The ID text comes from this argument: 16 is written in decimal, and no id is ever set on the
    // message.
    message.SetLinStandardProperties(16);
    message.SetSize(8);
    ASSERT_EQ(message.GetPropertyCount(), 3u);
    EXPECT_STREQ(message.FindPropertyByName("Name")->GetValue(), "Frame");
    EXPECT_STREQ(message.FindPropertyByName("ID")->GetValue(), "16");
    // The size was 4 at the marking, and the later change to 8 does not reach the property.
    EXPECT_STREQ(message.FindPropertyByName("Size")->GetValue(), "4");
    EXPECT_EQ(message.FindPropertyByName("Description text"), nullptr);
}

TEST(NetDataBase, FormsOfOtherProtocolsAreNull)
{
    NetDataBase ethernet;
    ethernet.SetProtocol(NetProtocol::Ethernet);
    EXPECT_EQ(ethernet.GetDbcFile(), nullptr);
    EXPECT_EQ(ethernet.GetLdfFile(), nullptr);
    EXPECT_FALSE(ethernet.Save("/nonexistent/x.dbc"));

    // Without a format table a CAN network has no DBC form to give.
    NetDataBase can;
    can.SetProtocol(NetProtocol::Can);
    EXPECT_EQ(can.GetDbcFile(), nullptr);
    EXPECT_EQ(can.GetLdfFile(), nullptr);
    EXPECT_FALSE(can.Save("/nonexistent/x.dbc"));
}

TEST(NetDataBase, ClearEmptiesEverything)
{
    NetDataBase database;
    database.SetName("Bus");
    database.SetProtocol(NetProtocol::Can);
    database.SetFromArxml();
    database.AddEcu(std::make_unique<NetEcu>("e"));
    database.AddSignal(std::make_unique<NetSignal>());
    // Clear brings back the state of a new database: no name, no protocol, no ARXML mark and empty
    // lists.
    database.Clear();
    EXPECT_STREQ(database.GetName(), "");
    EXPECT_EQ(database.GetProtocol(), NetProtocol::None);
    EXPECT_FALSE(database.IsFromArxml());
    EXPECT_EQ(database.GetEcuCount(), 0u);
    EXPECT_EQ(database.GetSignalCount(), 0u);
}

TEST(NetMessage, PayloadChecks)
{
    NetMessage message;
    const uint8_t data[] = {0x12};
    // A message without signals asks nothing of the payload, so any bytes will do, but a null
    // pointer is still refused.
    EXPECT_TRUE(message.CheckPayload(data));
    EXPECT_FALSE(message.CheckPayload(nullptr));
    EXPECT_FALSE(message.DecodePayload(nullptr, 0));
    NetSignal signal;
    signal.SetByteOrder(2);
    signal.SetBitSize(8);
    message.AddSignal(&signal);
    message.AddSignal(nullptr);
    // The null was not entered, so decoding has no empty entries to step over.
    EXPECT_EQ(message.GetSignalCount(), 1u);
    // A signal without value words has nothing to decode.
    EXPECT_TRUE(message.DecodePayload(data, 1));
    // Gives the signal a place for its decoded value. From here on a decode writes into that word.
    signal.AddValueWord(0);
    EXPECT_TRUE(message.DecodePayload(data, 1));
    // Eight bits taken from the single byte 0x12 fill the first word with the same value.
    EXPECT_EQ(signal.GetValueWords()[0], 0x12);
    // A length of 0 cannot hold the 8 bits of the signal, so decoding fails even though the
    // pointer is valid.
    EXPECT_FALSE(message.DecodePayload(data, 0));
}

// Minimal LDF objects: only their names and addresses matter here.
class TestMaster final : public ILdfMasterNode {
public:
    // Keeps the pointer and not a copy of the text, so the name must outlive the object; the tests
    // pass string literals.
    explicit TestMaster(const char* name) : name_(name) {}
    void Clear() override {}
    const char* GetName() const override { return name_; }
    uint32_t GetDiagnosticAddress() const override { return 0; }
    bool IsMaster() const override { return true; }
    bool IsSlave() const override { return false; }
    size_t GetPublishedFramesCount() const override { return 0; }
    ILdfUnconditionalFrame* GetPublishedFrame(size_t) const override { return nullptr; }
    ILdfUnconditionalFrame* FindPublishedFrameByName(const char*) const override { return nullptr; }
    size_t GetSubscribedFramesCount() const override { return 0; }
    ILdfUnconditionalFrame* GetSubscribedFrame(size_t) const override { return nullptr; }
    ILdfUnconditionalFrame* FindSubscribedFrameByName(const char*) const override { return nullptr; }
    size_t GetSubscribedSignalsCount() const override { return 0; }
    ILdfStandardSignal* GetSubscribedSignal(size_t) const override { return nullptr; }
    ILdfStandardSignal* FindSubscribedSignalByName(const char*) const override { return nullptr; }
    double GetTimeBase() const override { return 0; }
    double GetJitter() const override { return 0; }
    uint32_t GetBitLength() const override { return 0; }
    uint8_t GetTolerant() const override { return 0; }

private:
    const char* name_;
};

class TestFrame final : public ILdfFrame {
public:
    // Holds the name by pointer too, so it needs a text that lives at least as long as the frame.
    explicit TestFrame(const char* name) : name_(name) {}
    void Clear() override {}
    const char* GetName() const override { return name_; }
    LdfFrameType GetType() const override { return LdfFrameType::Diagnostic; }

private:
    const char* name_;
};

TEST(NetFrameDiagnostic, SetsByAddressWithoutDuplicates)
{
    // Kept in arrays because elements of one array have rising addresses. The order by address can
    // then be stated as index 0 before index 1, which separate variables would not promise.
    TestMaster masters[2] = {TestMaster("M1"), TestMaster("M2")};
    TestFrame frames[2] = {TestFrame("MasterReq"), TestFrame("SlaveResp")};
    NetFrameDiagnostic collection;
    // Added from the higher address to the lower and then once more, so that both the sorting and
    // the check for duplicates have work to do.
    collection.AddMasterNode(&masters[1]);
    collection.AddMasterNode(&masters[0]);
    collection.AddMasterNode(&masters[1]);
    collection.AddMasterNode(nullptr);
    collection.AddFrame(&frames[1]);
    collection.AddFrame(&frames[0]);
    collection.AddFrame(&frames[0]);
    ASSERT_EQ(collection.GetNodeCount(), 2u);
    // The address decides the order and not the sequence of adding: masters[0] comes first
    // although it was added second.
    EXPECT_EQ(collection.GetNode(0), &masters[0]);
    EXPECT_EQ(collection.GetNode(1), &masters[1]);
    EXPECT_EQ(collection.GetNode(2), nullptr);
    EXPECT_EQ(collection.FindNodeByName("M2"), &masters[1]);
    ASSERT_EQ(collection.GetFrameCount(), 2u);
    EXPECT_EQ(collection.FindFrameByName("SlaveResp"), &frames[1]);
    EXPECT_EQ(collection.FindFrameByName("Slave"), nullptr);
    collection.Clear();
    EXPECT_EQ(collection.GetNodeCount(), 0u);
    EXPECT_EQ(collection.GetFrameCount(), 0u);
}

TEST(NetNumberText, PercentFFormat)
{
    // The texts follow the printf format %f: six decimals, no exponent and no digit grouping.
    // Negative zero keeps its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.01, "0.010000"},
        {-10.0, "-10.000000"},
        {0.0, "0.000000"},
        {123456789.125, "123456789.125000"},
        {-0.0, "-0.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
    }
    // 0.5 is exact in binary, so the float gives the same digits that a double would.
    EXPECT_EQ(FormatFloat(0.5f), "0.500000");
}

TEST(NetNumberText, HugeValuesFormatInFull)
{
    // The longest text is that of the largest negative double: a sign, 309 digits, the point, 6
    // decimals and the closing zero make 318 bytes, which fit in 400.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", 1e308);
    EXPECT_EQ(FormatDouble(1e308), expected);
    std::snprintf(expected, sizeof expected, "%f", -1.7976931348623157e308);
    EXPECT_EQ(FormatDouble(-1.7976931348623157e308), expected);
    // 1e308 has 309 digits before the point; with the point and 6 decimals that makes 316. A
    // shorter result would mean that the text had been cut off.
    EXPECT_EQ(FormatDouble(1e308).size(), 316u);
}

} // namespace
